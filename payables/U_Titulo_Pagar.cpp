/*
 * Runs the window that lists titles to pay: it searches, prints and deletes them and issues
 * receipts, and it hands single titles to a detail editor that works on the same Q_TituloPagar
 * dataset. A search only binds parameters and opens the query; the handler that runs before each
 * opening then switches on the SQL criterion blocks that match the bound values and the search
 * boxes. The business rules hang on the dataset events: inserting fills defaults, posting
 * validates and completes the row, and deleting refuses protected titles. FormCreate must come
 * before any button, because it creates the editor and the receipt dialog and keeps the untouched
 * SQL text that each search starts from.
 */
#include "payables/U_Titulo_Pagar.h"

#include <cmath>

#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "payables/ListaTitulos.h"
#include "payables/Regras.h"
#include "payables/Satelites.h"
#include "payables/TituloPagarSql.h"
#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

// Set by the constructor and cleared by the destructor, so it is null whenever no such window
// exists; readers must test it.
TF_Titulo_Pagar* F_Titulo_Pagar = nullptr;

namespace {

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

// A null counts as 0, so the tests against 0 below treat an absent flag, count or key like one
// that was stored as zero.
int inteiro(const Value& v) { return v.isNull() ? 0 : int(data::valueAsInteger(v)); }
std::string texto(const Value& v) { return data::valueAsString(v); }

const char* kFormatoValor = ",0.00";

} // namespace

// The order counts here: the query and its update object must exist before the data source, grid,
// report pipeline and handlers that refer to them, and created() comes last, when every control
// and event is in place.
TF_Titulo_Pagar::TF_Titulo_Pagar(ui::Component* owner) : TF_ListaTitulos(owner) {
    setName("F_Titulo_Pagar");
    setCaption("Título a Pagar");
    F_Titulo_Pagar = this;

    B_Recibo = create<ui::Button>("B_Recibo", ToolBar1, "&Recibo");
    B_Recibo->setHint("Imprime o recibo de pagamento");
    B_Recibo->setShowHint(true);
    B_Recibo->setVisible(false);

    CriaPainelEmpresa();
    CheckBox4 = create<ui::CheckBox>("CheckBox4", Panel1, "PagFor");

    CriaPainelPesquisa(pagar::kCamposPesquisa);
    CriaCaixasPesquisa("Maiúscula", "Minúscula", "Idêntico");

    Q_TituloPagar = create<data::Query>("Q_TituloPagar", "Data_Base");
    Q_TituloPagar->sql = pagar::SqlTituloPagar();
    UPD_TituloPagar = create<data::UpdateSql>("UPD_TituloPagar");
    UPD_TituloPagar->modifySql = pagar::SqlAlteraTituloPagar();
    UPD_TituloPagar->insertSql = pagar::SqlInsereTituloPagar();
    UPD_TituloPagar->deleteSql = pagar::SqlExcluiTituloPagar();
    // With cached updates a posted row stays in the dataset's cache until the updates are applied,
    // and applying them runs the matching insert, modify or delete statement of UPD_TituloPagar.
    Q_TituloPagar->setCachedUpdates(true);
    Q_TituloPagar->setUpdateObject(UPD_TituloPagar);
    DS_TituloPagar = create<data::DataSource>("DS_TituloPagar", Q_TituloPagar);
    MainTable = Q_TituloPagar;

    CriaEmpresas("4043", "RAZAO_SOCIAL");
    Q_BloqueiaAlteracaoTitulo = create<data::Query>("Q_BloqueiaAlteracaoTitulo", "Data_Base");
    Q_BloqueiaAlteracaoTitulo->sql = {"/*PRG #4043*/ SELECT ALTERA_TITULO_PAGAR FROM KALDO_FIN.PARAMETROS",
                                      " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};

    CriaGrade(DS_TituloPagar, {
             {"CODIGO_EMPRESA", "Empresa"},
             {"SEQUENCIAL_TITULO_PAGAR", "Chave"},
             {"CODIGO_ESPECIE", "Espécie"},
             {"NUMERO_TITULO", "Número"},
             {"CODIGO_FORNECEDOR", "Fornecedor"},
             {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido"},
             {"DATA_VENCIMENTO", "Vencimento"},
             {"CIFRA", "Moeda"},
             {"VALOR", "Valor"},
             {"SITUACAO", "Situação"},
             {"RETORNO", "PagFor"},
             {"VALOR_ATUALIZADO", "Valor Atualizado"},
             {"VALOR_PAGO", "Valor Pago"},
             {"NUMERO_TITULO_BANCO", "Nº Título Banco"},
             {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original"},
             {"DATA_BAIXA", "Liquidação"},
             {"CODIGO_TIPO_BAIXA", "Tipo Baixa"},
             {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento"},
             {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento"},
             {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento"},
             {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento"},
             {"DOCUMENTO_PAGAMENTO", "Documento Pagamento"},
             {"NUMERO_ORDEM_VENDA", "No. Ordem Venda"},
             {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico"},
             {"NUMERO_REFERENCIA_CLIENTE", "No. Frigorífico Cliente"}});
    DBGrid1->setReadOnly(true);
    ui::GridView* v = DBGrid1->view();
    // Several rows can be marked because B_ReciboClick issues receipts for the whole selection.
    v->multiSelect = true;
    // The pointer is used without a test, so RETORNO must stay in the column list passed to
    // CriaGrade above.
    ui::GridColumn* pagfor = v->columnByFieldName("RETORNO");
    pagfor->alignment = 2;
    pagfor->width = 40;
    // the two marks of the PagFor column: a bank return is pending, or not
    pagfor->onGetDisplayText = [this](int row, std::string& t) {
        // Zero and null both show the check mark; a number other than zero shows the hourglass.
        t = inteiro(DBGrid1->view()->value(row, "RETORNO")) != 0 ? "⌛" : "✔";
    };
    v->onCustomDrawCell = [this](ui::CellDraw& c) { DBGrid1DrawColumnCell(c); };
    DBGrid1->onMouseUp = [this](ui::MouseButton, ui::ShiftState, int, int) { DBGrid1MouseUp(); };
    v->onTitleClick = [this](ui::GridColumn* c) { OnCliqueTitulo(c); };

    CriaMenuPesquisa();

    ppRelatorio = create<report::Report>("ppRelatorio");
    ppDBPipeline1 = create<report::DatasetPipeline>("ppDBPipeline1", *Q_TituloPagar);
    CriaRelatorio();

    // These rules belong to the dataset and not to the buttons, so they also run when the detail
    // editor, which shares Q_TituloPagar, inserts, edits, posts or deletes a title.
    Q_TituloPagar->beforeOpen = [this](data::Dataset&) { Q_TituloPagarBeforeOpen(); };
    Q_TituloPagar->afterOpen = [this](data::Dataset&) { Q_TituloPagarAfterOpen(); };
    Q_TituloPagar->afterInsert = [this](data::Dataset&) { Q_TituloPagarAfterInsert(); };
    Q_TituloPagar->beforePost = [this](data::Dataset&) { Q_TituloPagarBeforePost(); };
    Q_TituloPagar->afterEdit = [this](data::Dataset&) { Q_TituloPagarAfterEdit(); };
    Q_TituloPagar->afterPost = [this](data::Dataset&) { Q_TituloPagarAfterPost(); };
    Q_TituloPagar->beforeDelete = [this](data::Dataset&) { Q_TituloPagarBeforeDelete(); };
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Print->onClick = [this] { B_PrintClick(); };
    B_Recibo->onClick = [this] { B_ReciboClick(); };
    Combo_Empresa->onCloseUp = [this] { Combo_EmpresaCloseUp(); };
    CheckBox4->onClick = [this] { CheckBox4Click(); };
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    created();
}

TF_Titulo_Pagar::~TF_Titulo_Pagar() {
    // The test keeps the pointer of a newer window intact when an older one is destroyed after the
    // newer was created.
    if (F_Titulo_Pagar == this) F_Titulo_Pagar = nullptr;
}

void TF_Titulo_Pagar::FormCreate() {
    TF_EntryGridBase::FormCreate();
    F_Titulo_Pagar_Detalhe = new TF_Titulo_Pagar_Detalhe(this, *this);
    F_Titulo_Pagar_DataPagamento = new TF_Titulo_Pagar_DataPagamento(this);
    // The editor gets this window's own query, not a copy, so whatever is edited there is the
    // current row of the list and raises the events wired in the constructor.
    F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar;
    // While v_origem is "O", Q_TituloPagarBeforeDelete does not test the title's origin. FormShow
    // changes it to "T", which turns that test on for the clerk using the list.
    v_origem = "O";
    // The text is kept before the first opening, because openings switch blocks and write the
    // chosen operator into the query's SQL.
    sql_titulo_pagar = Q_TituloPagar->text();
    Q_BloqueiaAlteracaoTitulo->close();
    Q_BloqueiaAlteracaoTitulo->paramByName("CODIGO_EMPRESA").setValue(U_KALDO::CurrentCompany());
    Q_BloqueiaAlteracaoTitulo->open();
}

void TF_Titulo_Pagar::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    // the editor and the dialog go with the list (they are its components)
}

// The company list, the search field and its operators are filled before B_PesquisaClick, since
// the first search already reads them. ComboBox1Change is called directly so that the operator
// list matches field 0.
void TF_Titulo_Pagar::FormShow() {
    PreencheEmpresas();
    ComboBox1->setItemIndex(0);
    ComboBox1Change();
    B_PesquisaClick();
    B_Recibo->setVisible(inteiro(U_KALDO::ConfigValue("Recibo_Titulo_Pagar")) == 1);
    titulo = false;
    utiliza_devolucao = 0;
    v_origem = "T";
    TF_EntryGrid2::FormShow();
}

// Binds what each search needs, whichever control started it: the base class's search values plus
// the user, who is a parameter of this query alone.
void TF_Titulo_Pagar::AtribuiParametrosPesquisa() {
    AtribuiPesquisa();
    Q_TituloPagar->paramByName("USUARIO").setValue(Value(U_KALDO::UsuarioAtual()));
}

// The query is closed before its parameters change and opened afterwards, so the new company takes
// effect through the handler that runs before opening.
void TF_Titulo_Pagar::Combo_EmpresaCloseUp() {
    Q_TituloPagar->close();
    AtribuiParametrosPesquisa();
    Q_TituloPagar->open();
}

void TF_Titulo_Pagar::B_PesquisaClick() {
    ui::BusyCursor espera;
    Q_TituloPagar->close();
    // Starts from the text kept by FormCreate, otherwise the operator written in by an earlier
    // search would still be there. The parameters are bound after this line because they belong to
    // the text being set.
    Q_TituloPagar->sql.setText(sql_titulo_pagar);
    AtribuiParametrosPesquisa();
    // A value of 1 makes the opening switch on CRITERIO-R; with 0 that block is not switched on.
    Q_TituloPagar->paramByName("RETORNO_PAGFOR").setValue(Value(CheckBox4->checked() ? 1 : 0));
    Q_TituloPagar->open();
}

// The operators offered depend on the field, so the choice goes back to the first one; an index
// kept from another field could point to a different operator or to none.
void TF_Titulo_Pagar::ComboBox1Change() {
    ComboBox2->setItems(pagar::OperadoresCampo(ComboBox1->itemIndex()));
    ComboBox2->setItemIndex(0);
}

// Ticking PagFor forces a fixed combination: Abertos and Vencidos on, Liquidados off. Unticking it
// returns at once and leaves the other boxes as they are.
void TF_Titulo_Pagar::CheckBox4Click() {
    if (!CheckBox4->checked()) return;
    CheckBox1->setChecked(true);
    CheckBox3->setChecked(true);
    CheckBox2->setChecked(false);
}

// The other half of the rule in CheckBox4Click: Liquidados and PagFor cannot both stay ticked, and
// the box ticked last wins.
void TF_Titulo_Pagar::CheckBox2Click() {
    if (CheckBox2->checked() && CheckBox4->checked()) CheckBox4->setChecked(false);
}

// Every opening, whoever opens it: the blocks of the user, the company, the situation and
// the searched field, with the values the window holds.
void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen() {
    data::Query& q = *Q_TituloPagar;
    IniciaAbertura(pagar::BlocosPesquisa());
    auto restringe = abre({"/*PRG #4043*/ SELECT VISUALIZAR_TITULO_PAGAR FROM KALDO_RH.FUNCIONARIO",
                           " WHERE USERNAME = TRIM(USER)"});
    // CRITERIO-U is switched on when the database user has no employee row or the flag is null or
    // 0. Only a flag other than zero leaves the block off, so an unknown user gets the same
    // treatment as one without the flag.
    if (restringe->isEmpty() || inteiro(restringe->field(0).value()) == 0)
        U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-U"}, true);
    U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-U2"}, true);
    // Company 0 stands for no choice: the block stays off and the list is not limited to one
    // company.
    if (inteiro(q.paramByName("EMPRESA").value()) != 0) U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-E"}, true);
    if (inteiro(q.paramByName("RETORNO_PAGFOR").value()) == 1) U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-R"}, true);
    // A search by key replaces the situation filter instead of adding to it, so a title can be
    // found by its key whatever the Abertos, Liquidados and Vencidos boxes say.
    if (inteiro(q.paramByName("CHAVE").value()) != 0) {
        U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-01"}, true);
    } else {
        pagar::AtivaSituacao(q);
    }
    // With no search word, no field block is switched on, and the operator and field boxes have no
    // effect.
    if (Word_Search->text().empty()) return;
    int campo = ComboBox1->itemIndex();
    // The index is -1 when nothing is chosen in the box. It is used below to index
    // kCamposPesquisa, so both ends are checked first.
    if (campo < 0 || campo >= int(pagar::kCamposPesquisa.size())) return;
    std::string tag = pagar::BlocoCampo(campo);
    std::string operador = ComboBox2->text();
    U_KALDO::AtivaBlocoSQL(q, {tag}, true);
    // An operator cannot be bound as a parameter, so it is written into the SQL inside the block
    // of the chosen field. The searched word itself still goes in as a parameter.
    q.sql = pagar::AplicaOperadorCriterio(q.sql.lines(), tag, operador);
    std::string v = pagar::ValorPesquisa(Word_Search->text(), CaixaEscolhida(), operador);
    const pagar::CampoPesquisa& c = pagar::kCamposPesquisa[size_t(campo)];
    data::QueryParam& p = q.paramByName(c.parametro);
    // The parameter gets the type of the searched field, so numbers and dates are compared as such
    // and not as text. A word that cannot be read as a number or date fails in the conversion,
    // before the query opens.
    switch (c.tipo) {
    case pagar::TipoCampo::Numero: p.setFloat(rtl::strToFloat(v)); break;
    case pagar::TipoCampo::Data: p.setDate(rtl::strToDate(v)); break;
    case pagar::TipoCampo::Texto: p.setString(v); break;
    }
}

// findField gives null for a column the result lacks, so these lists may name more columns than
// one query returns. Amounts show two decimals; the exchange values and rates show four, so a rate
// of 5.4321 is not shown as 5.43.
void TF_Titulo_Pagar::FormatosValores() {
    data::Query& q = *Q_TituloPagar;
    for (const char* c : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO",
                          "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                          "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR", "VALOR_TOTAL",
                          "VALOR_LIQUIDO_DOLAR", "VALOR_ABERTO"})
        if (data::Field* f = q.findField(c)) f->setDisplayFormat(kFormatoValor);
    for (const char* c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        if (data::Field* f = q.findField(c)) f->setDisplayFormat(",0.0000");
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen() { FormatosValores(); }

// A new title, by the new button or by another window.
void TF_Titulo_Pagar::Q_TituloPagarAfterInsert() {
    data::Query& q = *Q_TituloPagar;
    auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
    // The key is drawn at insertion and not at saving, so the editor and the checks in BeforePost
    // can already use it. An insert that is cancelled leaves a gap in the numbering.
    campo("SEQUENCIAL_TITULO_PAGAR").setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_PAGAR"));
    Value atual = U_KALDO::CurrentCompany();
    int escolhida = EmpresaEscolhida();
    // The company chosen in the list wins, and 0 falls back to the session's company. With company
    // 3 chosen in a session of company 1, the title belongs to 3, while the collection place below
    // is looked up in the parameters of 1.
    Value empresa = escolhida != 0 ? Value(escolhida) : atual;
    campo("CODIGO_EMPRESA").setValue(empresa);
    campo("RAZAO_SOCIAL_EMPRESA").setValue(
        valor({"/*PRG #4043*/ SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E"}, {{"E", empresa}}));
    Value local = valor({"/*PRG #4043*/ SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR FROM KALDO_FIN.PARAMETROS",
                         " WHERE CODIGO_EMPRESA = :E"},
                        {{"E", atual}});
    // Without a parameter row, or with an empty one, the session's company is its own collection
    // place.
    if (local.isNull()) local = atual;
    campo("CODIGO_EMPRESA_LOCAL").setValue(local);
    campo("RAZAO_SOCIAL_LOCAL").setValue(
        valor({"/*PRG #4043*/ SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E"}, {{"E", local}}));
    campo("CODIGO_USUARIO").setInteger(U_KALDO::CodigoUsuario());
    campo("ORIGEM").setString("D");
    campo("USUARIO_CRIACAO").setString(U_KALDO::UsuarioAtual());
    campo("MODALIDADE_PAGAMENTO").setString("00");
    // The amounts start at 0 rather than null, so the editor shows figures and sums at once.
    for (const char* c : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
                          "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        campo(c).setFloat(0);
    // The two fields are a pair: "P" goes with "%". BeforePost derives the first from the second,
    // so a change to DESC_TIPO_DESCONTO is the one that counts.
    campo("TIPO_DESCONTO").setString("P");
    campo("DESC_TIPO_DESCONTO").setString("%");
    // Only the first row is read, so the ORDER BY picks the default among the kinds granted to the
    // user: DUP, then TIT, then the lowest code. A user granted CHQ and TIT starts with TIT; one
    // granted only CHQ and REC starts with CHQ.
    auto especie = abre({"/*PRG #4043*/ SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE",
                         "  FROM KALDO_FIN.ESPECIE_TITULO E",
                         "  JOIN KALDO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO",
                         " WHERE U.USUARIO = UPPER(TRIM(USER))",
                         " ORDER BY DECODE(E.CODIGO_ESPECIE, 'DUP', 1, 'TIT', 2, 3), E.CODIGO_ESPECIE"});
    // A user without any granted kind can still open a new title, but its kind is blank, and
    // BeforePost refuses it until a granted one is filled in.
    if (especie->isEmpty()) {
        campo("SEQUENCIAL_ESPECIE_TITULO").setInteger(0);
        campo("CODIGO_ESPECIE").setString("");
    } else {
        campo("SEQUENCIAL_ESPECIE_TITULO").setValue(especie->field(0).value());
        campo("CODIGO_ESPECIE").setValue(especie->field(1).value());
    }
    campo("DESCRICAO_ESPECIE_TITULO")
        .setValue(valor({"/*PRG #4043*/ SELECT DESCRICAO FROM KALDO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :C"},
                        {{"C", campo("CODIGO_ESPECIE").value()}}));
    // The left join keeps the company's index code even if the index table has no description for
    // it.
    auto indice = abre({"/*PRG #4043*/ SELECT E.CODIGO_INDICE, I.DESCRICAO FROM KALDO_FIS.EMPRESA E",
                        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = E.CODIGO_INDICE",
                        " WHERE E.CODIGO_EMPRESA = :E"},
                       {{"E", campo("CODIGO_EMPRESA").value()}});
    if (!indice->isEmpty()) {
        campo("CODIGO_INDICE").setValue(indice->field(0).value());
        campo("DESCRICAO_INDICE").setValue(indice->field(1).value());
    }
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        campo(c).setDisplayFormat(campo("VALOR").displayFormat());
    // Must follow the defaults, since it replaces the company, origin, amount and kind set above
    // with those of the invoice. When no invoice window is open it changes nothing.
    PreencheDaNotaEntrada();
    campo("DATA_EMISSAO").setDateTime(rtl::date());
}

// A title added by the purchase-invoice window takes the invoice's data.
void TF_Titulo_Pagar::PreencheDaNotaEntrada() {
    JanelaTitulosNotaEntrada* janela = pagar::NotaEntradaAberta();
    if (!janela) return;
    data::Dataset& nota = janela->NotaAtual();
    data::Query& q = *Q_TituloPagar;
    auto n = [&](const char* c) { return nota.fieldByName(c).value(); };
    q.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(n("SEQUENCIAL_NOTA_ENTRADA"));
    q.fieldByName("CODIGO_EMPRESA").setValue(n("CODIGO_EMPRESA"));
    // The invoice names either a supplier or a customer; the supplier is preferred, and only one
    // of the two codes is written.
    if (n("CODIGO_FORNECEDOR").isNull()) q.fieldByName("CODIGO_CLIENTE").setValue(n("CODIGO_CLIENTE"));
    else q.fieldByName("CODIGO_FORNECEDOR").setValue(n("CODIGO_FORNECEDOR"));
    // Replaces the "D" given by AfterInsert. With "M" the issue date is no longer open to typing,
    // and BeforeDelete protects the title from deletion through this list.
    q.fieldByName("ORIGEM").setString("M");
    q.fieldByName("VALOR").setValue(n("VALOR_TOTAL"));
    q.fieldByName("NUMERO_TITULO").setValue(n("NOTA_ENTRADA"));
    q.fieldByName("NUMERO_TITULO_BANCO").setString(texto(n("NOTA_ENTRADA")));
    // The kind is looked for in three places, and the first hit wins: the category of the invoice,
    // then the default in the materials parameters of the invoice's company, and last the kind
    // code written on the invoice itself.
    auto especie = abre({"/*PRG #4043*/ SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO",
                         "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                         "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO",
                         " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :C"},
                        {{"C", n("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    if (especie->isEmpty())
        especie = abre({"/*PRG #4043*/ SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO",
                        "  FROM KALDO_MAT.PARAMETRO_MATERIAIS P",
                        "  JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_DEFAULT",
                        " WHERE P.CODIGO_EMPRESA = :E"},
                       {{"E", n("CODIGO_EMPRESA")}});
    if (!especie->isEmpty()) {
        q.fieldByName("SEQUENCIAL_ESPECIE_TITULO").setValue(especie->field(0).value());
        q.fieldByName("CODIGO_ESPECIE").setValue(especie->field(1).value());
        q.fieldByName("DESCRICAO_ESPECIE_TITULO").setValue(especie->field(2).value());
    } else {
        q.fieldByName("SEQUENCIAL_ESPECIE_TITULO")
            .setValue(valor({"/*PRG #4043*/ SELECT SEQUENCIAL_ESPECIE_TITULO FROM KALDO_FIN.ESPECIE_TITULO",
                             " WHERE CODIGO_ESPECIE = :C"},
                            {{"C", n("ESPECIE")}}));
    }
    q.fieldByName("RAZAO_SOCIAL_FORNECEDOR")
        .setValue(valor({"/*PRG #4043*/ SELECT RAZAO_SOCIAL FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F"},
                        {{"F", q.fieldByName("CODIGO_FORNECEDOR").value()}}));
}

// The issue date may be typed only while the title is new, its origin starts with "D" and
// DiasEmissaoTituloAvulso gives more than 0 days. If one of these fails, the date filled in by the
// program stands.
bool TF_Titulo_Pagar::habilitarDataEmissao(data::Dataset& dataSet) {
    return dataSet.state() == data::DatasetState::Insert &&
           rtl::copy(dataSet.fieldByName("ORIGEM").asString(), 1, 1) == "D" && DiasEmissaoTituloAvulso() > 0;
}

// Called while posting. Titles whose date cannot be typed leave at the first line, so existing
// titles and those born from invoices are not checked.
void TF_Titulo_Pagar::ValidaDataEmissao() {
    if (!habilitarDataEmissao(*Q_TituloPagar)) return;
    ConfereDataEmissao(Q_TituloPagar->fieldByName("DATA_EMISSAO"));
    if (F_Titulo_Pagar_Detalhe) F_Titulo_Pagar_Detalhe->TravaDataEmissao();
}

// Completes and checks the row before it is posted. An exception that leaves this handler stops
// the post and keeps the row in editing, so the clerk can correct it. Order matters: the derived
// fields near the top, such as SEQUENCIAL_ESPECIE_TITULO, are used by checks further down.
void TF_Titulo_Pagar::Q_TituloPagarBeforePost() {
    data::Query& q = *Q_TituloPagar;
    auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
    if (campo("MODALIDADE_PAGAMENTO").isNull()) campo("MODALIDADE_PAGAMENTO").setString("00");
    if (campo("RAZAO_SOCIAL_FORNECEDOR").isNull()) erro("Fornecedor inexistente ou inativo!");
    // The id is looked up again from the code, so a changed code cannot be saved with the id of
    // the former kind. The permission check below tests this id.
    campo("SEQUENCIAL_ESPECIE_TITULO")
        .setValue(valor({"/*PRG #4043*/ SELECT SEQUENCIAL_ESPECIE_TITULO FROM KALDO_FIN.ESPECIE_TITULO",
                         " WHERE CODIGO_ESPECIE = :C"},
                        {{"C", campo("CODIGO_ESPECIE").value()}}));
    campo("FAVORECIDO").setValue(valor({"/*PRG #4043*/ SELECT SUBSTR(KALDO_FIN.DESCRICAO_TITULO(:S), 1, 40) FROM DUAL"},
                                       {{"S", campo("SEQUENCIAL_TITULO_PAGAR").value()}}));
    std::string origem = campo("ORIGEM").asString();
    // For origin "C" DOCUMENTO carries the enrolment number. It is trimmed and parsed, so " 1234 "
    // is looked up as 1234, while text that is not a number is looked up as 0. The enrolment must
    // reach the title's company through its grade and course.
    if (origem == "C") {
        std::int64_t matricula = 0;
        rtl::tryStrToInt64(rtl::trim(campo("DOCUMENTO").asString()), matricula);
        Value achou = valor({"/*PRG #4043*/ SELECT COUNT(*) FROM KALDO_ACAD.MATRICULA M",
                             "  JOIN KALDO_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE",
                             "  JOIN KALDO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO",
                             " WHERE M.ID_MATRICULA = :M AND C.CODIGO_EMPRESA = :E"},
                            {{"M", Value(matricula)}, {"E", campo("CODIGO_EMPRESA").value()}});
        if (inteiro(achou) == 0) erro("A matrícula informada não pertence a mesma empresa do título!");
    }
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->TemCustos()) {
        auto p = abre({"/*PRG #4043*/ SELECT DIAS_VENCIMENTO_FUTURO_PAGAR FROM KALDO_FIN.PARAMETROS",
                       " WHERE CODIGO_EMPRESA = :E"},
                      {{"E", campo("CODIGO_EMPRESA_LOCAL").value()}});
        int limite = p->isEmpty() ? 0 : inteiro(p->field(0).value());
        // Both dates lose their time of day, so the difference is in whole days. With a limit of
        // 30 and an issue date of 1 March, 31 March passes (30 days) and 1 April is refused (31
        // days). A limit of 0, null or without a parameter row means no limit, and titles without
        // costs skip the test.
        double dias = std::floor(campo("DATA_VENCIMENTO").asDateTime().value) -
                      std::floor(campo("DATA_EMISSAO").asDateTime().value);
        if (limite > 0 && limite < dias)
            erro("Data vencimento maior que " + std::to_string(limite) + " dias!", ui::MsgType::Information);
    }
    auto fornecedor = abre({"/*PRG #4043*/ SELECT SITUACAO, ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR",
                            " WHERE CODIGO_FORNECEDOR = :F"},
                           {{"F", campo("CODIGO_FORNECEDOR").value()}});
    // A supplier can be blocked in two places: by its own SITUACAO or by the entity it belongs to.
    // Without an entity only the first is tested, and when no supplier row is found both are
    // skipped.
    if (!fornecedor->isEmpty()) {
        if (fornecedor->field(0).asString() == "I") erro("ATENÇÃO: Este fornecedor está inativo !");
        if (!fornecedor->field(1).isNull() && U_KALDO::EntidadeAtiva(fornecedor->field(1).asInteger()) == 0)
            erro("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    }
    // Applies to contract titles that are not tied to an exchange contract. The contract must be
    // of one of the three listed types and belong to the title's supplier; one that names no
    // supplier is accepted for all suppliers.
    if (origem == "T" && inteiro(campo("CONTRATO_CAMBIO").value()) == 0 && inteiro(campo("ID_CONTRATO_CAMBIO").value()) == 0) {
        if (inteiro(campo("ID_CONTRATO").value()) == 0) erro("É necessário informar o contrato !", ui::MsgType::Warning);
        Value ok = valor({"/*PRG #4043*/ SELECT COUNT(*) FROM KALDO_FIN.CONTRATO C",
                          "  JOIN KALDO_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO",
                          " WHERE C.ID_CONTRATO = :C AND T.TIPO IN ('FO', 'DP', 'CG')",
                          "   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :F)"},
                         {{"C", campo("ID_CONTRATO").value()}, {"F", campo("CODIGO_FORNECEDOR").value()}});
        if (inteiro(ok) == 0) erro("Este contrato não pertence a este fornecedor !", ui::MsgType::Warning);
    }
    double abatimento = data::valueAsFloat(
        valor({"/*PRG #4043*/ SELECT NVL(SUM(TO_NUMBER(H.COMPLEMENTO)), 0) FROM KALDO_FIN.HISTORICO_OCORRENCIA H",
               "  JOIN KALDO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR",
               " WHERE H.SEQUENCIAL_TITULO_PAGAR = :S AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A'",
               "   AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1"},
              {{"S", campo("SEQUENCIAL_TITULO_PAGAR").value()}}));
    // The rebate is the sum of the title's recorded occurrences, so a typed figure does not
    // survive: with occurrences of 10 and 5 the field becomes 15. It is written only when it
    // differs, so that an unchanged field is not assigned again.
    if (campo("ABATIMENTO").isNull() || campo("ABATIMENTO").asFloat() != abatimento) campo("ABATIMENTO").setFloat(abatimento);
    auto permitida = [&](const Value& e) {
        return inteiro(valor({"/*PRG #4043*/ SELECT COUNT(*) FROM KALDO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :E"},
                             {{"E", e}})) > 0;
    };
    // The user needs permission for both companies, the title's own and the collection place, as
    // they may differ.
    if (!permitida(campo("CODIGO_EMPRESA").value())) erro("Empresa não permitida para este usuário! ");
    if (!permitida(campo("CODIGO_EMPRESA_LOCAL").value())) erro("Local de Cobrança não permitido para este usuário! ");
    // A discount needs its last valid date; a null or zero discount does not. The message is shown
    // here, followed by a silent Abort, so that the focus can be moved to the missing date before
    // the post is stopped. The check of the kind below works the same way.
    if (!campo("DESCONTO").isNull() && campo("DESCONTO").asFloat() != 0 && campo("DATA_DESCONTO").isNull()) {
        ui::messageDlg("Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, "
                       "verifique!",
                       ui::MsgType::Error, ui::Buttons_OK);
        if (F_Titulo_Pagar_Detalhe) F_Titulo_Pagar_Detalhe->FocaDataDesconto();
        throw rtl::Abort();
    }
    Value especieUsuario = valor({"/*PRG #4043*/ SELECT COUNT(*) FROM KALDO_FIN.ESPECIE_TITULO_USUARIO",
                                  " WHERE ID_ESPECIE_TITULO = :E AND USUARIO = UPPER(TRIM(USER))"},
                                 {{"E", campo("SEQUENCIAL_ESPECIE_TITULO").value()}});
    if (inteiro(especieUsuario) == 0) {
        ui::messageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!", ui::MsgType::Error,
                       ui::Buttons_OK);
        if (F_Titulo_Pagar_Detalhe) F_Titulo_Pagar_Detalhe->FocaEspecie();
        throw rtl::Abort();
    }
    // Only "%" gives "P"; any other text, and an empty field too, is saved as "V".
    campo("TIPO_DESCONTO").setString(campo("DESC_TIPO_DESCONTO").asString() == "%" ? "P" : "V");
    ValidaDataEmissao();
    if (inteiro(campo("CODIGO_FAVORECIDO").value()) <= 0) {
        // With no payee the account link is emptied, so one from an earlier payee does not remain.
        campo("ID_CONTA_CORRENTE_ENTIDADE").clear();
    } else {
        // Of the accounts that link the supplier's entity to the payee's, the one with the lowest
        // id is taken. MIN over no rows gives null, so a pair without an account is saved without
        // a link.
        campo("ID_CONTA_CORRENTE_ENTIDADE")
            .setValue(valor({"/*PRG #4043*/ SELECT MIN(CCE.ID_CONTA_CORRENTE_ENTIDADE) FROM KALDO_FIN.CONTA_CORRENTE_ENTIDADE CCE",
                             " WHERE CCE.ID_ENTIDADE = (SELECT ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F)",
                             "   AND CCE.ID_ENTIDADE_FAVORECIDO =",
                             "       (SELECT ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :P)"},
                            {{"F", campo("CODIGO_FORNECEDOR").value()}, {"P", campo("CODIGO_FAVORECIDO").value()}}));
        // The approval state is read from the table and not from the row, because the title may
        // have been approved after the list was opened. New titles and an unchanged payee skip the
        // check.
        if (q.state() == data::DatasetState::Edit && campo("CODIGO_FAVORECIDO").value() != campo("CODIGO_FAVORECIDO").oldValue()) {
            Value situacao = valor({"/*PRG #4043*/ SELECT SITUACAO_APROVACAO FROM KALDO_FIN.TITULO_PAGAR",
                                    " WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                                   {{"S", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
            if (texto(situacao) == "A")
                erro("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo "
                     "de aprovação!");
        }
    }
}

void TF_Titulo_Pagar::AjustaOrigensEditor() {
    if (F_Titulo_Pagar_Detalhe) F_Titulo_Pagar_Detalhe->AjustaItensOrigem();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit() {
    data::Query& q = *Q_TituloPagar;
    if (data::Field* f = q.findField("VALOR_LIQUIDO")) f->setDisplayFormat("##,###,##0.00");
    AjustaOrigensEditor();
    // The list may be older than the table, so the approval state and due date are read again when
    // editing starts, and the clerk works on the current ones.
    auto guardado = abre({"/*PRG #4043*/ SELECT SITUACAO_APROVACAO, DATA_VENCIMENTO,",
                          "       DECODE(SITUACAO_APROVACAO, 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado',",
                          "              'R', 'Não Aprovado') SITUACAO",
                          "  FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                         {{"S", q.fieldByName("SEQUENCIAL_TITULO_PAGAR").value()}});
    // A title not yet in the table has nothing to refresh and keeps the values of its row.
    if (guardado->isEmpty()) return;
    q.fieldByName("SITUACAO_APROVACAO").setValue(guardado->field(0).value());
    q.fieldByName("SITUACAO").setValue(guardado->field(2).value());
    // Assigned only when different, so that merely starting an edit does not touch the due date.
    if (guardado->field(1).value() != q.fieldByName("DATA_VENCIMENTO").value())
        q.fieldByName("DATA_VENCIMENTO").setValue(guardado->field(1).value());
}

// The costs are generated once the row has passed BeforePost and been posted, so they rest on its
// final values. The company is locked only under data replication and when the title has one.
void TF_Titulo_Pagar::Q_TituloPagarAfterPost() {
    if (!F_Titulo_Pagar_Detalhe) return;
    F_Titulo_Pagar_Detalhe->GeraCustoTituloPagar();
    if (inteiro(U_KALDO::ConfigValue("utiliza_replicacao_dados")) == 1 &&
        !Q_TituloPagar->fieldByName("CODIGO_EMPRESA").isNull())
        F_Titulo_Pagar_Detalhe->TravaEmpresa();
    AjustaOrigensEditor();
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete() {
    std::string origem = Q_TituloPagar->fieldByName("ORIGEM").asString();
    // Titles that came from invoices, contracts, advances or conversions are to be deleted in the
    // windows that made them; the v_origem test lets a caller set to "O" through.
    if (v_origem != "O" && (origem == "M" || origem == "T" || origem == "A" || origem == "O"))
        erro("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por "
             "suas respectivas Telas!",
             ui::MsgType::Information);
    if (inteiro(U_KALDO::ConfigValue("APROVACAO_PAGAMENTO")) != 1) return;
    // The sums return one row even for a title without approvals. They are null then, and inteiro
    // turns them into 0, so the fields can be read without testing for an empty result. The
    // messages follow the order approved, endorsed, rejected: one "V" and one "R" give the message
    // for "V".
    auto conta = abre({"/*PRG #4043*/ SELECT SUM(DECODE(TIPO, 'A', 1, 0)), SUM(DECODE(TIPO, 'V', 1, 0)),",
                       "       SUM(DECODE(TIPO, 'R', 1, 0)) FROM KALDO_FIN.TITULO_PAGAR_APROVACAO",
                       " WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                      {{"S", Q_TituloPagar->fieldByName("SEQUENCIAL_TITULO_PAGAR").value()}});
    if (inteiro(conta->field(0).value()) > 0)
        erro("Atenção! Não é permitido excluir um título já aprovado!", ui::MsgType::Information);
    if (inteiro(conta->field(1).value()) > 0)
        erro("Atenção! Não é permitido excluir um título já vistado!", ui::MsgType::Information);
    if (inteiro(conta->field(2).value()) > 0)
        erro("Atenção! Não é permitido excluir um título reprovado!", ui::MsgType::Information);
}

void TF_Titulo_Pagar::B_NovoClick() {
    // The editor is one object reused for all titles and keeps its last state, so this flag and
    // the instalment button are set before each use. B_AlteraClick sets 0 for a title that may
    // only be viewed.
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = 1;
    F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(true);
    F_Titulo_Pagar_Detalhe->NovoRegistro(*Q_TituloPagar);
}

namespace {

// In the log text a null date becomes an empty string, while a null amount in the function below
// reads as zero.
std::string dataTexto(const data::Field& f) { return f.isNull() ? "" : rtl::dateToStr(f.asDateTime()); }
std::string valorTexto(const data::Field& f) { return rtl::formatFloat("###,###,##0.00", f.isNull() ? 0 : f.asFloat()); }

} // namespace

void TF_Titulo_Pagar::B_AlteraClick() {
    if (!Q_TituloPagar->active() || Q_TituloPagar->isEmpty()) return;
    data::Query& q = *Q_TituloPagar;
    auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
    // A title without approval or endorsement may be changed by anyone who gets here; otherwise
    // the parameter of the title's company has to allow it.
    bool semAprovacao = inteiro(campo("EXISTE_APROVACAO").value()) == 0 && inteiro(campo("EXISTE_VISTO").value()) == 0;
    // FormCreate opened this query for the session's company, but the list can hold titles of
    // others, so it is opened again for the company of this title.
    Q_BloqueiaAlteracaoTitulo->close();
    Q_BloqueiaAlteracaoTitulo->paramByName("CODIGO_EMPRESA").setValue(campo("CODIGO_EMPRESA").value());
    Q_BloqueiaAlteracaoTitulo->open();
    bool liberado = !Q_BloqueiaAlteracaoTitulo->isEmpty() && inteiro(Q_BloqueiaAlteracaoTitulo->field(0).value()) != 0;
    Value chave = campo("SEQUENCIAL_TITULO_PAGAR").value();
    // Its destructor reloads the editor's total on each way out of the method, exceptions
    // included. Errors are swallowed because an exception leaving a destructor would end the
    // program. The key is copied beforehand, since the current row may be another one by then.
    struct Total {
        TF_Titulo_Pagar_Detalhe* e;
        Value chave;
        ~Total() {
            try {
                e->ReabreTotal(chave);
            } catch (...) {
            }
        }
    } total{F_Titulo_Pagar_Detalhe, chave};
    if (semAprovacao || liberado) {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = 1;
        // The text is composed before the editor opens, so the log holds the values as they were
        // before the change.
        Log_Kaldo = "Chave: " + campo("SEQUENCIAL_TITULO_PAGAR").asString() + "; Emissao: " + dataTexto(campo("DATA_EMISSAO")) +
                    "; Vencimento: " + dataTexto(campo("DATA_VENCIMENTO")) + "; Valor: " + valorTexto(campo("VALOR")) +
                    "; Baixa: " + dataTexto(campo("DATA_BAIXA")) + "; Valor Pago: " + valorTexto(campo("VALOR_PAGO")) +
                    "; Local de cobrança: " + campo("CODIGO_EMPRESA_LOCAL").asString();
        F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(false);
        F_Titulo_Pagar_Detalhe->AlteraRegistro(q);
    } else {
        // A locked title opens for viewing: the editor is shown directly, without AlteraRegistro.
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = 0;
        F_Titulo_Pagar_Detalhe->showModal();
    }
}

void TF_Titulo_Pagar::B_ExcluiClick() {
    if (!Q_TituloPagar->active() || Q_TituloPagar->isEmpty()) return;
    data::Query& q = *Q_TituloPagar;
    auto campo = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = 1;
    // Composed before the deletion, while the fields still belong to the title being deleted.
    Log_Kaldo = "Número: " + campo("NUMERO_TITULO").asString() + "; Emissao: " + dataTexto(campo("DATA_EMISSAO")) +
                "; Vencimento: " + dataTexto(campo("DATA_VENCIMENTO")) + "; Valor: " + valorTexto(campo("VALOR")) +
                "; Baixa: " + dataTexto(campo("DATA_BAIXA")) + "; Valor Pago: " + valorTexto(campo("VALOR_PAGO"));
    F_Titulo_Pagar_Detalhe->ExcluiRegistro(q);
}

void TF_Titulo_Pagar::DBGrid1DrawColumnCell(ui::CellDraw& c) {
    // A selected row in the focused grid gets white text and returns before the due-date colour,
    // which would otherwise replace it on the highlight.
    if (c.selected && DBGrid1->focused()) {
        c.fontColor = ui::clWhite;
        return;
    }
    CorVencimento(c);
}

// The PagFor column keeps its width, however the clerk drags it.
void TF_Titulo_Pagar::DBGrid1MouseUp() {
    if (ui::GridColumn* pagfor = DBGrid1->view()->columnByFieldName("RETORNO")) pagfor->width = 40;
}

void TF_Titulo_Pagar::B_ReciboClick() {
    if (!Q_TituloPagar->active() || Q_TituloPagar->isEmpty()) return;
    ui::GridView* v = DBGrid1->view();
    int atual = v->focusedDataRow();
    // It is not enough that some row is marked: the focused row must be part of the selection, so
    // a selection left behind elsewhere in the list does not print by surprise.
    if (v->selectedCount() == 0 || atual < 0 || !v->isSelected(atual)) {
        ui::messageDlg("ATENÇÃO: É necessário selecionar o(s) Título(s) !", ui::MsgType::Information, ui::Buttons_OK);
        if (DBGrid1->canFocus()) DBGrid1->setFocus();
        return;
    }
    // List 0 is emptied first, otherwise the keys of the previous receipts would be added to
    // these.
    U_KALDO::LimpaClausulaIn(0);
    // Reading each key moves the dataset's current row, so the starting position is kept and
    // restored before the dialog opens.
    data::Bookmark volta = Q_TituloPagar->bookmark();
    for (const data::Bookmark& b : v->selectedBookmarks()) {
        Q_TituloPagar->gotoBookmark(b);
        U_KALDO::InsereClausulaIn(0, Q_TituloPagar->fieldByName("SEQUENCIAL_TITULO_PAGAR").value());
    }
    Q_TituloPagar->gotoBookmark(volta);
    F_Titulo_Pagar_DataPagamento->ImprimeRecibos(*this);
}

// ---- the listing

void TF_Titulo_Pagar::CriaRelatorio() {
    // Builds the layout once, from the constructor. The item names are a contract with the
    // beforeStart handler below, which finds the items by name to fill in their text; the labels
    // written here with "[ ]" or empty are only placeholders.
    report::Report& r = *ppRelatorio;
    r.title = "Listagem de Títulos a Pagar";
    r.page = report::PageSetup::a4();
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 6.35;
    r.pipeline = ppDBPipeline1;
    report::Band& h = r.addBand(report::BandKind::PageHeader, "ppHeaderBand1", 34);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImage1";
    logo.width = 30;
    logo.height = 14;
    h.add(logo);
    report::Item& titulo = h.label("ppLabel1", 35, 0, 160, 7, "Listagem de Títulos a Pagar");
    titulo.font.size = 14;
    titulo.font.bold = true;
    titulo.align = report::Align::Center;
    h.label("ppCheckBox1", 35, 9, 25, 5, "[ ] Abertos");
    h.label("ppCheckBox2", 62, 9, 25, 5, "[ ] Liquidados");
    h.label("ppCheckBox3", 89, 9, 25, 5, "[ ] Vencidos");
    h.label("ppCheckBox4", 116, 9, 25, 5, "[ ] PagFor");
    h.label("ppLabel2", 35, 15, 18, 5, "Empresa:");
    h.label("ppLabelEmpresa", 54, 15, 140, 5, "");
    struct Coluna {
        const char *titulo, *campo;
        double esquerda, largura;
        bool valor;
    };
    // One table drives the headings, the detail line and the totals. Each column starts where the
    // previous one ends: 49 + 44 = 93 for Emissão, and the last ends at 179 + 18 = 197. That fits
    // the 197.3 mm left on an A4 sheet of 210 after two margins of 6.35, so a wider column has to
    // take its space from another.
    static const Coluna colunas[] = {
        {"Emp.", "CODIGO_EMPRESA", 0, 9, false},         {"Chave", "SEQUENCIAL_TITULO_PAGAR", 9, 13, false},
        {"Esp.", "CODIGO_ESPECIE", 22, 9, false},        {"Número", "NUMERO_TITULO", 31, 18, false},
        {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 49, 44, false},
        {"Emissão", "DATA_EMISSAO", 93, 16, false},      {"Vencimento", "DATA_VENCIMENTO", 109, 17, false},
        {"Vr. Original", "VALOR", 126, 18, true},        {"Vr. Aberto", "VALOR_ABERTO", 144, 17, true},
        {"Vr. Atualizado", "VALOR_ATUALIZADO", 161, 18, true},
        {"Vr.Pago", "VALOR_PAGO", 179, 18, true},
    };
    report::Band& d = r.addBand(report::BandKind::Detail, "ppDetailBand1", 5);
    int i = 0;
    for (const Coluna& c : colunas) {
        report::Item& t = h.label("ppTitulo" + std::to_string(i), c.esquerda, 28, c.largura, 5, c.titulo);
        t.font.bold = true;
        report::Item& x = d.dataText("ppDBText" + std::to_string(i), c.esquerda, 0, c.largura, 5, c.campo,
                                     c.valor ? "##,##0.00" : "");
        x.font.size = 7;
        if (c.valor) x.align = t.align = report::Align::Right;
        ++i;
    }
    report::Band& s = r.addBand(report::BandKind::Summary, "ppSummaryBand1", 7);
    s.label("ppLabelTotal", 100, 1, 20, 5, "Total").font.bold = true;
    for (const Coluna& c : colunas) {
        // Only amount columns get a total. Its name is "ppTotal" plus the field name, the same
        // form used when the sums are filled in.
        if (!c.valor) continue;
        report::Item& t = s.label(std::string("ppTotal") + c.campo, c.esquerda, 1, c.largura, 5, "");
        t.align = report::Align::Right;
        t.font.size = 7;
    }
    report::Band& f = r.addBand(report::BandKind::PageFooter, "ppFooterBand1", 8);
    f.label("ppLabelKaldo", 0, 1, 60, 5, "KALDO - Sistemas Corporativos");
    f.label("ppLabelUsuario", 62, 1, 50, 5, "Usuário: ");
    f.label("ppLabelEmissao", 114, 1, 55, 5, "Emissão:");
    f.sysData("ppSystemVariable1", report::SysDataKind::PageNumber, 175, 1, 22, 5).align = report::Align::Right;
    // Runs at the start of each print, so the boxes, company, user and sums are those of that
    // moment and not those of the window's creation.
    r.beforeStart = [this](report::Report& rel) {
        auto marca = [](bool v, const char* t) { return std::string(v ? "[X] " : "[ ] ") + t; };
        rel.item("ppCheckBox1")->text = marca(CheckBox1->checked(), "Abertos");
        rel.item("ppCheckBox2")->text = marca(CheckBox2->checked(), "Liquidados");
        rel.item("ppCheckBox3")->text = marca(CheckBox3->checked(), "Vencidos");
        rel.item("ppCheckBox4")->text = marca(CheckBox4->checked(), "PagFor");
        rel.item("ppLabelEmpresa")->text = Combo_Empresa->text();
        rel.item("ppLabelUsuario")->text = "Usuário: " + U_KALDO::UsuarioAtual();
        rel.item("ppLabelEmissao")->text = "Emissão: " + rtl::formatDateTime("mm/dd/yyyy h:nn:ss", rtl::now());
        // The flag is set before the logo is looked up, so the lookup happens once per window even
        // when there is no logo to show.
        if (!logotipoCarregado_) {
            logotipoCarregado_ = true;
            if (auto logo = U_KALDO::LogotipoEmpresa()) rel.item("ppImage1")->image = *logo;
        }
        // the sums of the four amounts over the listed titles
        double soma[4] = {0, 0, 0, 0};
        // These names must match the amount columns of the layout table: a new one there keeps an
        // empty total until it is added here, and a name without an item there has no label to
        // receive its sum.
        const char* campos[4] = {"VALOR", "VALOR_ABERTO", "VALOR_ATUALIZADO", "VALOR_PAGO"};
        data::Query& q = *Q_TituloPagar;
        for (int r = 0; r < q.recordCount(); ++r)
            for (int k = 0; k < 4; ++k)
                if (data::Field* fld = q.findField(campos[k])) {
                    // valueAt reads by row number without moving the current row. Nulls are left
                    // out, so paid amounts of 100, null and 50 add up to 150.
                    data::Value v = q.valueAt(r, fld->index());
                    if (!v.isNull()) soma[k] += data::valueAsFloat(v);
                }
        for (int k = 0; k < 4; ++k)
            rel.item(std::string("ppTotal") + campos[k])->text = rtl::formatFloat("##,##0.00", soma[k]);
    };
}

void TF_Titulo_Pagar::B_PrintClick() {
    // The report walks through the same dataset that the grid shows, so the grid and the bound
    // controls are frozen to keep them from following each row.
    DBGrid1->view()->beginUpdate();
    Q_TituloPagar->disableControls();
    // The destructor undoes the two calls in reverse order, even if the preview throws. As volta
    // is declared before p, the preview is released first and the controls come back after it.
    struct Volta {
        TF_Titulo_Pagar* w;
        ~Volta() {
            w->Q_TituloPagar->enableControls();
            w->DBGrid1->view()->endUpdate();
        }
    } volta{this};
    ui::Released<TF_Preview> p(new TF_Preview(ui::application()));
    p->Execute(*ppRelatorio);
}
