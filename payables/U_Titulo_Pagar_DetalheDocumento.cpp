// The title editor's header, "Documento" and "Favorecido" tabs: lookups and exits of the
// identification fields, charges and discounts, the net value, currency and dates, and the
// favoured party.
#include <cmath>
#include <functional>
#include <tuple>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/DetalheComum.h"
#include "payables/Regras.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using namespace pagar::detalhe;
using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

// Reads an empty field as 0, so the tests with > 0 and != 0 further down treat "not filled in" and
// "zero" alike. Where the difference matters, the code asks isNull() on the field itself.
double numero(const data::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

// F3 in the edit presses its lookup button.
void f3(ui::Control* edit, ui::Button* botao) {
    // The button pointer is captured by value, so the handler outlives this call but relies on the
    // button living as long as the edit. The enabled() test matters because a key press bypasses
    // the greyed-out button. Without it, F3 could open a lookup on a locked field such as the one
    // LocalCobrancaUsuario disables.
    edit->onKeyDown = [botao](int& k, ui::ShiftState) {
        if (k != ui::key::F3 || !botao->enabled()) return;
        // The key is consumed before the click, so F3 is already cleared when the click handler
        // opens a dialog or throws.
        k = 0;
        botao->click();
    };
}

} // namespace

// Builds the controls first and wires the events at the end, when the members the handlers use
// have been assigned. The bound controls share the list form's DS_TituloPagar, so what the exits
// write through campo() shows up here without being copied to the controls.
void TF_Titulo_Pagar_Detalhe::CriaCabecalho() {
    data::DataSource* ds = lista_.DS_TituloPagar;
    Panel1 = create<ui::Panel>("Panel1", this);
    Panel1->setAlign(ui::Align::Top);
    create<ui::Label>("LabelChave", Panel1, "Chave");
    DBTextChave = liga(create<ui::DbLabel>("DBTextChave", Panel1), ds, "SEQUENCIAL_TITULO_PAGAR");
    RG_Origem = liga(create<ui::DbRadioGroup>("RG_Origem", Panel1, "Origem"), ds, "ORIGEM");
    RG_Origem->columns = 4;
    // Builds the group of label, code edit and "..." button and returns the last two through the
    // reference parameters. The label is named "Label" plus the edit's name, and the search for
    // LabelDBEdit13 below depends on that pattern.
    auto codigo = [&](const char* rotulo, const char* nome, const char* campoCodigo, const char* botao,
                      ui::DbEdit*& edit, ui::Button*& b) {
        create<ui::Label>(std::string("Label") + nome, Panel1, rotulo);
        edit = liga(create<ui::DbEdit>(nome, Panel1), ds, campoCodigo);
        b = create<ui::Button>(botao, Panel1, "...");
        b->setKind(ui::ButtonKind::Speed);
        f3(edit, b);
    };
    codigo("Empresa", "DBEdit20", "CODIGO_EMPRESA", "b_Empresa", DBEdit20, b_Empresa);
    DBTextEmpresa = liga(create<ui::DbLabel>("DBTextEmpresa", Panel1), ds, "RAZAO_SOCIAL_EMPRESA");
    codigo("Espécie", "DBEdit15", "CODIGO_ESPECIE", "B_Especie", DBEdit15, B_Especie);
    DBTextEspecie = liga(create<ui::DbLabel>("DBTextEspecie", Panel1), ds, "DESCRICAO_ESPECIE_TITULO");
    create<ui::Label>("LabelNumero", Panel1, "Número");
    DBEdit1 = liga(create<ui::DbEdit>("DBEdit1", Panel1), ds, "NUMERO_TITULO");
    codigo("Fornecedor", "DBEdit2", "CODIGO_FORNECEDOR", "b_Fornecedor", DBEdit2, b_Fornecedor);
    DBTextFornecedor = liga(create<ui::DbLabel>("DBTextFornecedor", Panel1), ds, "RAZAO_SOCIAL_FORNECEDOR");
    DBTextCgc = liga(create<ui::DbLabel>("DBTextCgc", Panel1), ds, "CGC_FORNECEDOR");
    codigo("Local", "DBEdit13", "CODIGO_EMPRESA_LOCAL", "B_Local", DBEdit13, B_Local);
    // The helper does not hand back its label, so the label is found by its generated name.
    // Renaming DBEdit13 or changing the helper's prefix would make this search miss it.
    LabelLocal = static_cast<ui::Label*>(findComponent("LabelDBEdit13"));
    DBTextLocal = liga(create<ui::DbLabel>("DBTextLocal", Panel1), ds, "RAZAO_SOCIAL_LOCAL");
    Label40 = create<ui::Label>("Label40", Panel1, "Contrato");
    DBEdit18 = liga(create<ui::DbEdit>("DBEdit18", Panel1), ds, "ID_CONTRATO");
    B_Contrato = create<ui::Button>("B_Contrato", Panel1, "...");
    B_Contrato->setKind(ui::ButtonKind::Speed);
    f3(DBEdit18, B_Contrato);
    // The contract group starts hidden, as does the document group below. Creating the controls
    // anyway lets the binding and the events be set up once, whatever is shown later.
    for (ui::Control* c : std::initializer_list<ui::Control*>{Label40, DBEdit18, B_Contrato}) c->setVisible(false);
    lblDocumento = create<ui::Label>("lblDocumento", Panel1, "Documento");
    dbdtDocumento = liga(create<ui::DbEdit>("dbdtDocumento", Panel1), ds, "DOCUMENTO");
    b_Matricula = create<ui::Button>("b_Matricula", Panel1, "...");
    b_Matricula->setKind(ui::ButtonKind::Speed);
    f3(dbdtDocumento, b_Matricula);
    for (ui::Control* c : std::initializer_list<ui::Control*>{lblDocumento, dbdtDocumento, b_Matricula}) c->setVisible(false);
    Label32 = create<ui::Label>("Label32", Panel1, "Nota Entrada");

    // Keeps the index the group had on entry, before a click can change it, so that the previous
    // origin is still known afterwards.
    RG_Origem->onEnter = [this] { oldOrigem = RG_Origem->itemIndex(); };
    RG_Origem->onClick = [this] { RG_OrigemClick(); };
    RG_Origem->onChange = [this] { RG_OrigemChange(); };
    RG_Origem->onExit = [this] { RG_OrigemExit(); };
    B_Contrato->onClick = [this] { B_ContratoClick(); };
    DBEdit18->onExit = [this] { DBEdit18Exit(); };
    b_Matricula->onClick = [this] { b_MatriculaClick(); };
    // The button is captured by value because the loop variable changes on each turn. Lookup then
    // finds its table entry by comparing this pointer.
    for (ui::Button* b : {b_Empresa, B_Local, B_Especie, b_Fornecedor}) b->onClick = [this, b] { Lookup(b); };
    DBEdit20->onExit = [this] { DBEdit20Exit(); };
    DBEdit13->onExit = [this] { DBEdit13Exit(); };
    DBEdit15->onExit = [this] { DBEdit15Exit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
}

// Creates the tab's controls, wires their exits and prepares the three queries that the
// calculations reopen with new parameters. Texts such as VALOR_ATUALIZADO are shown in bound
// labels, so the user cannot type over them here.
void TF_Titulo_Pagar_Detalhe::CriaAbaDocumento() {
    data::DataSource* ds = lista_.DS_TituloPagar;
    TabSheet1 = create<ui::TabSheet>("TabSheet1", PageControl1, "Documento");
    auto* p = create<ui::Panel>("PanelDocumento", TabSheet1);
    p->setAlign(ui::Align::Client);
    auto edit = [&](const char* rotulo, const char* nome, const char* c) {
        create<ui::Label>(std::string("Label") + nome, p, rotulo);
        return liga(create<ui::DbEdit>(nome, p), ds, c);
    };
    // This local name does not get in the way of data::Query further down, because C++ looks up a
    // name before :: among namespaces, types and templates only.
    auto data = [&](const char* rotulo, const char* nome, const char* c) {
        create<ui::Label>(std::string("Label") + nome, p, rotulo);
        return liga(create<ui::DbDateEdit>(nome, p), ds, c);
    };
    // Created without the helper because the label has to be kept in Label6. The helper returns
    // just the edit.
    Label6 = create<ui::Label>("Label6", p, "Emissão");
    DBDateEdit1 = liga(create<ui::DbDateEdit>("DBDateEdit1", p), ds, "DATA_EMISSAO");
    DBDateEdit1->setEnabled(false);
    DBDateEdit2 = data("Vencimento Original", "DBDateEdit2", "DATA_VENCIMENTO_ORIGINAL");
    DBDateEdit3 = data("Vencimento", "DBDateEdit3", "DATA_VENCIMENTO");
    DBEdit4 = edit("Moeda", "DBEdit4", "CODIGO_INDICE");
    b_indice = create<ui::Button>("b_indice", p, "...");
    b_indice->setKind(ui::ButtonKind::Speed);
    f3(DBEdit4, b_indice);
    DBTextIndice = liga(create<ui::DbLabel>("DBTextIndice", p), ds, "DESCRICAO_INDICE");
    DBEdit7 = edit("Valor", "DBEdit7", "VALOR");
    AdrockDBCalcEdit4 = edit("Desconto", "AdrockDBCalcEdit4", "DESCONTO");
    DBComboBox1 = liga(create<ui::DbComboBox>("DBComboBox1", p), ds, "DESC_TIPO_DESCONTO");
    DBComboBox1->style = ui::ComboStyle::DropDownList;
    // The text of the item is what counts: ValorLiquidoCalculado compares DESC_TIPO_DESCONTO with
    // "%". Changing this caption without that comparison would turn percentages into amounts.
    DBComboBox1->setItems({"%", "$"});
    DBDateEdit4 = data("Data Limite Desconto", "DBDateEdit4", "DATA_DESCONTO");
    dbMultaPerc = edit("% Multa", "dbMultaPerc", "JUROS_MULTA");
    DBEdit8 = edit("Multa", "DBEdit8", "MULTA");
    dbMoraPerc = edit("% Mora", "dbMoraPerc", "JUROS_MORA");
    DBEdit9 = edit("Mora Diária", "DBEdit9", "MORA_DIARIA");
    DBEdit12 = edit("Valor Juros", "DBEdit12", "VALOR_JUROS");
    DBEdit16 = edit("Desconto Diário", "DBEdit16", "DESCONTO_DIARIO");
    DBEdit14 = edit("Despesas", "DBEdit14", "DESPESAS");
    dbEdtTaxaBoleto = edit("Taxa Boleto", "dbEdtTaxaBoleto", "TAXA_BOLETO");
    DBEdit10 = edit("Banco", "DBEdit10", "CODIGO_BANCO");
    b_Banco = create<ui::Button>("b_Banco", p, "...");
    b_Banco->setKind(ui::ButtonKind::Speed);
    f3(DBEdit10, b_Banco);
    DBTextBanco = liga(create<ui::DbLabel>("DBTextBanco", p), ds, "NOME_BANCO");
    DBEdit11 = edit("Nº Título Banco", "DBEdit11", "NUMERO_TITULO_BANCO");
    create<ui::Label>("LabelValorAtualizado", p, "Valor Atualizado");
    DBTextValorAtualizado = liga(create<ui::DbLabel>("DBTextValorAtualizado", p), ds, "VALOR_ATUALIZADO");
    create<ui::Label>("LabelAbatimento", p, "Abatimento");
    DBTextAbatimento = liga(create<ui::DbLabel>("DBTextAbatimento", p), ds, "ABATIMENTO");
    Label45 = create<ui::Label>("Label45", p, "Cotação Dia");
    DBText28 = liga(create<ui::DbLabel>("DBText28", p), ds, "COTACAO_DIA");
    // The quotation of the day starts hidden, and MostraCotacaoDia decides later, from the title's
    // currency, whether it is shown.
    Label45->setVisible(false);
    DBText28->setVisible(false);
    // Each row makes one caption with a user and a time label. Component names are built from the
    // column names, for example DBTextUSUARIO_VISTO and DBTextDATA_VISTO, so a column may appear
    // just once in the list.
    for (auto [rotulo, usuario, dataHora] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Criação", "USUARIO_CRIACAO", "DATA_CRIACAO"},
             {"Visto", "USUARIO_VISTO", "DATA_VISTO"},
             {"Aprovação", "USUARIO_APROVACAO", "DATA_APROVACAO"},
             {"Redirecionamento", "USUARIO_REDIRECIONAMENTO", "DATA_HORA_REDIRECIONAMENTO"}}) {
        create<ui::Label>(std::string("LabelUsuario") + usuario, p, rotulo);
        liga(create<ui::DbLabel>(std::string("DBText") + usuario, p), ds, usuario);
        liga(create<ui::DbLabel>(std::string("DBText") + dataHora, p), ds, dataHora);
    }
    pnlFechamentoCambio = create<ui::Panel>("pnlFechamentoCambio", p, "Fechamento Câmbio");
    create<ui::Label>("LabelFechamentoCambio", pnlFechamentoCambio, "Data Fechamento Câmbio");
    cxDBDateEdit1 = liga(create<ui::DbDateEdit>("cxDBDateEdit1", pnlFechamentoCambio), ds, "DATA_FECHAMENTO_CAMBIO");
    create<ui::Label>("LabelValorFechamento", pnlFechamentoCambio, "Valor Fechamento Câmbio");
    DBEdit3 = liga(create<ui::DbEdit>("DBEdit3", pnlFechamentoCambio), ds, "VALOR_FECHAMENTO_CAMBIO");
    PageControl2 = create<ui::PageControl>("PageControl2", p);
    auto* obs = create<ui::TabSheet>("TabObservacao", PageControl2, "Observação");
    edmObservacao = liga(create<ui::DbMemo>("edmObservacao", obs), ds, "OBSERVACAO");
    edmObservacao->setAlign(ui::Align::Client);
    auto* obsPag = create<ui::TabSheet>("TabObservacaoPagEletronico", PageControl2, "Observação Pagamento Eletrônico");
    edmObservacaoPagEletronico = liga(create<ui::DbMemo>("edmObservacaoPagEletronico", obsPag), ds, "OBSERVACAO_PAGFOR");
    edmObservacaoPagEletronico->setAlign(ui::Align::Client);
    edmObservacaoPagEletronico->setMaxLength(40);

    dbMultaPerc->onExit = [this] { dbMultaPercExit(); };
    // The fine and the discount limit date share one handler. Leaving the fine therefore also
    // checks the limit date against the due date before the net value is worked out again.
    DBEdit8->onExit = [this] { DataDescontoExit(); };
    DBDateEdit4->onExit = [this] { DataDescontoExit(); };
    dbMoraPerc->onExit = [this] { dbMoraPercExit(); };
    DBEdit9->onExit = [this] { Calcula_Valor_Liquido(); };
    DBEdit12->onExit = [this] { DBEdit12Exit(); };
    DBEdit16->onExit = [this] { DBEdit16Exit(); };
    AdrockDBCalcEdit4->onExit = [this] { AdrockDBCalcEdit4Exit(); };
    DBComboBox1->onExit = [this] { DBComboBox1Exit(); };
    dbEdtTaxaBoleto->onExit = [this] { dbEdtTaxaBoletoExit(); };
    DBEdit7->onExit = [this] { DBEdit7Exit(); };
    // The exchange closing value runs the same exit as the title value, so leaving it regenerates
    // the cost and recalculates the charges too.
    DBEdit3->onExit = [this] { DBEdit7Exit(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    DBDateEdit2->onExit = [this] { DBDateEdit2Exit(); };
    DBDateEdit3->onExit = [this] { DBDateEdit3Exit(); };
    DBEdit10->onExit = [this] { DBEdit10Exit(); };
    for (ui::Button* b : {b_indice, b_Banco}) b->onClick = [this, b] { Lookup(b); };

    Q_ValorAtualizado = create<data::Query>("Q_ValorAtualizado", "Data_Base");
    // Returns a row only when the title is already stored under its key. Calcula_Valor_Liquido
    // uses that to tell a stored title from one still being typed.
    Q_ValorAtualizado->sql = {"/*PRG #4044*/ SELECT KALDO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR,",
                              "       TRUNC(SYSDATE)) VALOR_ATUALIZADO",
                              "  FROM KALDO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"};
    Q_Cotacao = create<data::Query>("Q_Cotacao", "Data_Base");
    // For origin 'T' the first column returns the :VALOR passed in. Otherwise it is the index
    // value on :HOJE. The second column is that index value whatever the origin. Selecting from
    // DUAL gives one row even when the values are null.
    Q_Cotacao->sql = {"/*PRG #4044*/ SELECT DECODE(:ORIGEM, 'T', :VALOR, KALDO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE)) VALOR_CAMBIO,",
                      "       KALDO_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE FROM DUAL"};
    // The format is applied on every open, to whatever fields the result has, so both columns get
    // two decimals without being named here.
    Q_Cotacao->afterOpen = [](data::Dataset& d) {
        for (data::Field* f : d.fields()) f->setDisplayFormat(",0.00");
    };
    Q_Aux = create<data::Query>("Q_Aux", "Data_Base");
    // DECODE has no default, so a person type other than 'J' or 'F' yields a null mask.
    Q_Aux->sql = {"/*PRG #4044*/ SELECT DECODE(:TIPO_ENTIDADE, 'J', C.MASCARA_CNPJ, 'F', C.MASCARA_CPF) MASCARA",
                  "  FROM KALDO.CONFIG_KALDO C"};
}

// Only the favoured party's code can be entered on this tab. The name, document, bank, branch and
// account are filled by edtFavorecidoExit from the account registered for the supplier and
// favoured pair.
void TF_Titulo_Pagar_Detalhe::CriaAbaFavorecido() {
    data::DataSource* ds = lista_.DS_TituloPagar;
    tbFavorecido = create<ui::TabSheet>("tbFavorecido", PageControl1, "Favorecido");
    auto* p = create<ui::Panel>("PanelFavorecido", tbFavorecido);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("LabelFavorecido", p, "Favorecido");
    edtFavorecido = liga(create<ui::DbEdit>("edtFavorecido", p), ds, "CODIGO_FAVORECIDO");
    btnFavorecido = create<ui::Button>("btnFavorecido", p, "...");
    btnFavorecido->setKind(ui::ButtonKind::Speed);
    f3(edtFavorecido, btnFavorecido);
    DBTextRazaoFavorecido = liga(create<ui::DbLabel>("DBTextRazaoFavorecido", p), ds, "RAZAO_FAVORECIDO");
    lblCNPJ = create<ui::Label>("lblCNPJ", p, "CNPJ");
    dbCgcFavorecido = liga(create<ui::DbEdit>("dbCgcFavorecido", p), ds, "CGC_FAVORECIDO");
    // The document number comes with the chosen party, so it is shown in an edit, which can carry
    // a mask, but cannot be typed.
    dbCgcFavorecido->setReadOnly(true);
    create<ui::Label>("LabelBancoFav", p, "Banco");
    DBTextBancoFav = liga(create<ui::DbLabel>("DBTextBancoFav", p), ds, "BANCO_FAV");
    create<ui::Label>("LabelAgenciaFav", p, "Agência");
    DBTextAgenciaFav = liga(create<ui::DbLabel>("DBTextAgenciaFav", p), ds, "CODIGO_AGENCIA_FAV");
    create<ui::Label>("LabelContaFav", p, "Conta");
    DBTextContaFav = liga(create<ui::DbLabel>("DBTextContaFav", p), ds, "CONTA_CORRENTE_FAV");
    btnFavorecido->onClick = [this] { btnFavorecidoClick(); };
    edtFavorecido->onExit = [this] { edtFavorecidoExit(); };
}

// ---- net value and charges

double TF_Titulo_Pagar_Detalhe::ValorLiquidoCalculado() {
    // Copies the fields into a plain structure and leaves the arithmetic to the rule function of
    // the same name in pagar. This method reads the record and writes nothing, so it can be called
    // outside edit mode.
    pagar::ValoresTitulo t;
    // A settlement date is the whole test for a settled title. No status field is consulted.
    t.baixado = !campo("DATA_BAIXA").isNull();
    t.valor = numero(campo("VALOR"));
    t.abatimento = numero(campo("ABATIMENTO"));
    t.multa = numero(campo("MULTA"));
    t.moraDiaria = numero(campo("MORA_DIARIA"));
    t.valorJuros = numero(campo("VALOR_JUROS"));
    t.desconto = numero(campo("DESCONTO"));
    t.descontoDiario = numero(campo("DESCONTO_DIARIO"));
    t.taxaBoleto = numero(campo("TAXA_BOLETO"));
    // Only the exact text "%" makes the discount a percentage. With "$", or nothing chosen,
    // DESCONTO is passed on as an amount.
    t.descontoPercentual = campo("DESC_TIPO_DESCONTO").asString() == "%";
    // An empty date leaves the member as the structure initialises it, instead of passing on a
    // date converted from null. The discount date below is treated the same way.
    if (!campo("DATA_VENCIMENTO_ORIGINAL").isNull()) t.vencimentoOriginal = campo("DATA_VENCIMENTO_ORIGINAL").asDateTime();
    if (!campo("DATA_DESCONTO").isNull()) t.dataDesconto = campo("DATA_DESCONTO").asDateTime();
    return pagar::ValorLiquidoCalculado(t, rtl::date());
}

void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido() {
    // The common last step of the charge and discount exits. The updated value is read from the
    // database again with the title's key, while the net value is worked out from what is on
    // screen, saved or not.
    reabre(*Q_ValorAtualizado, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    // Outside edit mode nothing may be written to the record, so leaving a field while just
    // viewing a title ends here.
    if (!editando()) return;
    // a title not stored yet keeps the value its own exits computed
    if (!Q_ValorAtualizado->isEmpty()) campo("VALOR_ATUALIZADO").setValue(Q_ValorAtualizado->field(0).value());
    campo("VALOR_LIQUIDO").setFloat(ValorLiquidoCalculado());
}

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit() {
    // A percentage above zero replaces the fine: 2 on a value of 1500 gives 2 * 1500 / 100 = 30.
    // With an empty or zero percentage, a fine typed by hand is left as it is.
    if (editando() && numero(campo("JUROS_MULTA")) > 0)
        campo("MULTA").setFloat(numero(campo("JUROS_MULTA")) * numero(campo("VALOR")) / 100);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DataDescontoExit() {
    // The check needs both dates, and equal dates pass. It reads the controls, not the record, and
    // clears the limit date before the recalculation below, so the net value does not use the
    // rejected date.
    if (DBDateEdit3->date() && DBDateEdit4->date() && DBDateEdit3->date()->value < DBDateEdit4->date()->value) {
        ui::messageDlg("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!",
                       ui::MsgType::Information, ui::Buttons_OK);
        DBDateEdit4->clear();
        if (DBDateEdit4->canFocus()) DBDateEdit4->setFocus();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit() {
    // The percentage is taken per day: 0.1 on a value of 1000 gives a daily charge of 1.00. As
    // with the fine, zero or empty leaves the typed amount alone.
    if (editando() && numero(campo("JUROS_MORA")) > 0) {
        campo("MORA_DIARIA").setFloat(numero(campo("JUROS_MORA")) * numero(campo("VALOR")) / 100);
        // A daily charge and a fixed interest amount exclude each other. Here the daily charge has
        // just been set, so the fixed amount gives way. DBEdit12Exit settles the same conflict the
        // other way round.
        if (numero(campo("MORA_DIARIA")) != 0 && numero(campo("VALOR_JUROS")) != 0) campo("VALOR_JUROS").setFloat(0);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit() {
    // The user has just left the fixed interest amount, so that one wins over the daily charge.
    if (editando() && numero(campo("VALOR_JUROS")) != 0 && numero(campo("MORA_DIARIA")) != 0) {
        campo("MORA_DIARIA").setFloat(0);
        // The percentage must go as well. If it stayed, the next dbMoraPercExit, which DBEdit7Exit
        // also calls, would rebuild the daily charge from it and wipe the interest amount typed
        // here.
        campo("JUROS_MORA").setFloat(0);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit() {
    // A discount per day and a single discount with a limit date are alternatives, and the one
    // just left wins. The date is cleared with the discount because it has no meaning alone.
    if (editando() && numero(campo("DESCONTO_DIARIO")) > 0 && numero(campo("DESCONTO")) > 0) {
        campo("DESCONTO").setFloat(0);
        campo("DATA_DESCONTO").clear();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit() {
    // Leads the user through the discount fields: with a discount, focus moves to its type and
    // from there, in DBComboBox1Exit, to the limit date. Without one, those two are disabled and
    // focus skips to the daily discount. Enabling follows the value even in view mode, but the
    // record is written only while editing.
    if (numero(campo("DESCONTO")) != 0) {
        habilita({DBDateEdit4, DBComboBox1}, true);
        if (DBComboBox1->canFocus()) DBComboBox1->setFocus();
        // The counterpart of DBEdit16Exit: a single discount cancels the daily one.
        if (editando() && numero(campo("DESCONTO_DIARIO")) != 0) campo("DESCONTO_DIARIO").setFloat(0);
    } else {
        if (editando()) campo("DATA_DESCONTO").clear();
        DBDateEdit4->setEnabled(false);
        cor(DBDateEdit4);
        DBComboBox1->setEnabled(false);
        DBComboBox1->setColor(ui::clMenu);
        if (DBEdit16->canFocus()) DBEdit16->setFocus();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit() {
    // Repeats the decision of AdrockDBCalcEdit4Exit one step further on, so the limit date is
    // enabled before it receives focus. Keep the two in step, since both clear the daily discount
    // or the limit date by the same test on DESCONTO.
    if (numero(campo("DESCONTO")) != 0) {
        habilita({DBDateEdit4}, true);
        if (DBDateEdit4->canFocus()) DBDateEdit4->setFocus();
        if (editando() && numero(campo("DESCONTO_DIARIO")) != 0) campo("DESCONTO_DIARIO").setFloat(0);
    } else {
        if (editando()) campo("DATA_DESCONTO").clear();
        habilita({DBDateEdit4}, false);
        if (DBEdit16->canFocus()) DBEdit16->setFocus();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit() {
    if (numero(campo("TAXA_BOLETO")) != 0) Calcula_Valor_Liquido();
}

double TF_Titulo_Pagar_Detalhe::ValorIndiceHoje(const Value& indice) {
    // The day comes from the server, so the workstation's clock has no say in the quotation. The
    // time of day is dropped before the value is passed.
    auto q = abre({"/*PRG #4044*/ SELECT KALDO_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL"},
                  {{"INDICE", indice}, {"DATA", Value(U_KALDO::ServerDateTime().dateOnly())}});
    // Without a quotation the factor is 1, so callers can multiply without a test and the amount
    // stays as it was.
    if (q->isEmpty() || q->field(0).isNull()) return 1;
    return q->field(0).asFloat();
}

std::string TF_Titulo_Pagar_Detalhe::CifraMoeda(const Value& indice) {
    // Looks up the currency's symbol, which the callers put in the caption of the foreign currency
    // panel.
    return data::valueAsString(
        valor({"/*PRG #4044*/ SELECT CIFRA FROM KALDO_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO_MOEDA"},
              {{"CODIGO_MOEDA", indice}}));
}

void TF_Titulo_Pagar_Detalhe::DBEdit7Exit() {
    // Runs on leaving the title value or the exchange closing value. The cost and the charges are
    // refreshed for new and existing titles alike. The totals after the insert test are set just
    // for a title being inserted.
    GeraCustoTituloPagar();
    // The fine and the daily charge derive from VALOR, so their exits are run again on the new
    // amount. Each one also recalculates the net value.
    dbMultaPercExit();
    dbMoraPercExit();
    if (!inserindo()) return;
    // The query is closed before its parameters change and opened again afterwards, so the values
    // read below belong to this title and not to an earlier run.
    Q_Cotacao->close();
    Q_Cotacao->paramByName("ORIGEM").setValue(Value(RG_Origem->value()));
    // The title's own exchange value goes in as :VALOR, so for origin 'T' it comes back unchanged
    // and the assignment at the end keeps it.
    Q_Cotacao->paramByName("VALOR").setValue(campo("VALOR_CAMBIO").value());
    // Despite its name, HOJE receives the issue date, so COTACAO_HOJE ends up holding the index
    // value of that day. ValorIndiceHoje, used for the totals below, takes the server's current
    // day.
    Q_Cotacao->paramByName("HOJE").setValue(campo("DATA_EMISSAO").value());
    Q_Cotacao->paramByName("CODIGO_INDICE").setValue(campo("CODIGO_INDICE").value());
    Q_Cotacao->open();
    double v = numero(campo("VALOR"));
    Value indice = campo("CODIGO_INDICE").value();
    // Index 1 is the pivot. A value v in another index is kept in VALOR_TOTAL and converted into
    // VALOR_TITULO: 100 at a quotation of 5.20 gives 100 and 520. For index 1 the roles swap:
    // VALOR_TITULO keeps 100 and VALOR_TOTAL is multiplied by the quotation of index 1, staying
    // 100 if there is none.
    if (data::valueAsInteger(indice) != 1) {
        campo("VALOR_TOTAL").setFloat(v);
        campo("VALOR_TITULO").setFloat(v * ValorIndiceHoje(indice));
    } else {
        campo("VALOR_TOTAL").setFloat(v * ValorIndiceHoje(Value(1)));
        campo("VALOR_TITULO").setFloat(v);
    }
    // Written after the charge exits have run. This is the value Calcula_Valor_Liquido then
    // preserves, because its query finds no row until the title is stored.
    campo("VALOR_ATUALIZADO").setFloat(v * ValorIndiceHoje(indice));
    // While the title is being inserted, the whole value counts as open.
    campo("VALOR_ABERTO").setFloat(v);
    campo("VALOR_CAMBIO").setValue(Q_Cotacao->fieldByName("VALOR_CAMBIO").value());
    campo("COTACAO_HOJE").setValue(Q_Cotacao->fieldByName("COTACAO_HOJE").value());
}

void TF_Titulo_Pagar_Detalhe::MostraCotacaoDia() {
    Value indice = campo("CODIGO_INDICE").value();
    std::string nacional = data::valueAsString(U_KALDO::ConfigValue("MOEDA_NACIONAL"));
    std::string estrangeira = data::valueAsString(U_KALDO::ConfigValue("MOEDA_ESTRANGEIRA1"));
    // The quotation appears for a third currency only: not when the index is empty, and not for
    // the configured national or first foreign currency. DBEdit4Exit applies the same condition
    // before it fills COTACAO_DIA, so the two must change together.
    bool mostra = !indice.isNull() && data::valueAsString(indice) != nacional && data::valueAsString(indice) != estrangeira;
    Label45->setVisible(mostra);
    DBText28->setVisible(mostra);
}

void TF_Titulo_Pagar_Detalhe::DBEdit4Exit() {
    // Only this first part, with the description and the formats, depends on edit mode. The panels
    // further down are set in view mode as well, so they follow the currency of the title on
    // screen.
    if (editando()) {
        if (!rtl::trim(DBEdit4->text()).empty()) {
            campo("DESCRICAO_INDICE")
                .setValue(U_KALDO::RetornaCampo("KALDO_FIN.INDICE", "Descricao", "CODIGO_INDICE", "",
                                                campo("CODIGO_INDICE").value()));
        } else {
            ui::messageDlg("Moeda Inválida", ui::MsgType::Warning, ui::Buttons_OK);
            if (DBEdit4->canFocus()) DBEdit4->setFocus();
        }
        // The charges take over the display format of VALOR, so amounts of one title are shown
        // with the same decimals.
        for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            campo(c).setDisplayFormat(campo("VALOR").displayFormat());
    }
    Value indice = campo("CODIGO_INDICE").value();
    std::string nacional = data::valueAsString(U_KALDO::ConfigValue("MOEDA_NACIONAL"));
    std::string estrangeira = data::valueAsString(U_KALDO::ConfigValue("MOEDA_ESTRANGEIRA1"));
    if (!indice.isNull() && data::valueAsString(indice) != nacional && data::valueAsString(indice) != estrangeira) {
        // The text joins the database's current day and the quotation. The mask has room for four
        // integer digits and fixes three decimals, so 5.25 reads as 5,250 or 5.250 depending on
        // the session's decimal separator. The field is written only in edit mode, but its
        // visibility is settled below in both cases.
        if (editando())
            campo("COTACAO_DIA").setValue(
                valor({"/*PRG #4044*/ SELECT TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY') || ' - ' ||",
                       "       TO_CHAR(KALDO_FIN.VALOR_INDICE(:codigo_indice, TRUNC(SYSDATE)), 'FM9990D000') FROM DUAL"},
                      {{"codigo_indice", indice}}));
    }
    MostraCotacaoDia();
    AtualizaFechamentoCambio();
    // A wider test than the one above: the first foreign currency counts as foreign here, so its
    // panels appear even though it has no quotation of the day.
    bool estrangeiro = data::valueAsString(indice) != nacional;
    ExibePainelMoedas(estrangeiro);
    pCotacao->setVisible(estrangeiro);
    pMoedaEstrangeira->setVisible(estrangeiro);
    if (estrangeiro) lbMoedaEstrangeira->setCaption(CifraMoeda(indice));
}

void TF_Titulo_Pagar_Detalhe::AtualizaFechamentoCambio() {
    // Shows the exchange closing panel for a title outside the national currency and, when the
    // panel is hidden, empties its two fields, so that no closing data stays behind on a national
    // title.
    if (!T().active()) return;
    try {
        auto q = abre({"/*PRG #4044*/ SELECT MOEDA_NACIONAL FROM KALDO.CONFIG_KALDO"});
        if (!q->isEmpty())
            pnlFechamentoCambio->setVisible(campo("CODIGO_INDICE").asString() != q->field(0).asString());
    } catch (const std::exception&) {
        // If the configuration cannot be read, the title is treated as national: the panel is
        // hidden and the cleanup below runs. An empty result, by contrast, leaves the panel as it
        // was.
        pnlFechamentoCambio->setVisible(false);
    }
    if (pnlFechamentoCambio->visible()) return;
    // The title is put into edit before the fields below are written.
    editaTitulo();
    if (!campo("DATA_FECHAMENTO_CAMBIO").isNull()) campo("DATA_FECHAMENTO_CAMBIO").clear();
    // Null and non-zero both become 0. A value that is already 0 is not written again.
    if (campo("VALOR_FECHAMENTO_CAMBIO").isNull() || numero(campo("VALOR_FECHAMENTO_CAMBIO")) != 0)
        campo("VALOR_FECHAMENTO_CAMBIO").setFloat(0);
}

// ---- dates

void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit() {
    // The original due date serves as a default for the due date. It is copied just when the due
    // date is still empty, so a date agreed later is not overwritten.
    if (!DBDateEdit3->canFocus() || !campo("DATA_VENCIMENTO").isNull() || !editando()) return;
    if (DBDateEdit2->date()) campo("DATA_VENCIMENTO").setDateTime(*DBDateEdit2->date());
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit() {
    // The due date is mandatory. The message comes first and Abort then stops whatever called this
    // exit, so the discount check below can rely on a filled date.
    if (campo("DATA_VENCIMENTO").isNull()) {
        ui::messageDlg("Atenção! Informe a data de vencimento! ", ui::MsgType::Information, ui::Buttons_OK);
        if (DBDateEdit3->canFocus()) DBDateEdit3->setFocus();
        throw rtl::Abort();
    }
    // The same rule as in DataDescontoExit, checked from the other side, since moving the due date
    // earlier can invalidate a limit date that was accepted before. Equal dates pass. Unlike a
    // missing due date, this does not abort.
    if (DBDateEdit4->date() && DBDateEdit4->date()->value > campo("DATA_VENCIMENTO").asDateTime().value) {
        ui::messageDlg("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!",
                       ui::MsgType::Information, ui::Buttons_OK);
        DBDateEdit4->clear();
        if (DBDateEdit4->canFocus()) DBDateEdit4->setFocus();
    }
}

// ---- identification

void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const Value& empresa, ui::Control* controle) {
    // Passes when the company has at least one row among the permitted ones. Otherwise it throws,
    // so code after a call can take permission as given.
    auto n = valor({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :codigo_empresa"},
                   {{"codigo_empresa", empresa}});
    if (data::valueAsInteger(n) > 0) return;
    // Focus has to move before the throw, because nothing after it runs. The control may be null,
    // in which case only the exception is raised.
    if (controle && controle->canFocus()) controle->setFocus();
    throw rtl::Exception("Empresa não permitida!");
}

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit() {
    if (!editando() || rtl::trim(DBEdit20->text()).empty()) return;
    // The check comes first because the next steps write to the record on behalf of this company.
    // If it throws, neither the default place nor the name is touched.
    VerificaEmpresaPermitida(campo("CODIGO_EMPRESA").value(), DBEdit20);
    // The default place depends on the company, so it is worked out again whenever the company is
    // left while editing.
    LocalCobrancaUsuario();
    campo("RAZAO_SOCIAL_EMPRESA")
        .setValue(valor({"/*PRG #4044*/ SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E"},
                        {{"E", campo("CODIGO_EMPRESA").value()}}));
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit() {
    if (!editando() || rtl::trim(DBEdit13->text()).empty()) return;
    // The place is itself a company and must pass the same permission check as the title's
    // company.
    VerificaEmpresaPermitida(campo("CODIGO_EMPRESA_LOCAL").value(), DBEdit13);
    campo("RAZAO_SOCIAL_LOCAL")
        .setValue(valor({"/*PRG #4044*/ SELECT RAZAO_SOCIAL FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E"},
                        {{"E", campo("CODIGO_EMPRESA_LOCAL").value()}}));
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit() {
    if (!editando() || rtl::trim(DBEdit15->text()).empty()) return;
    // One query answers two questions: whether the kind exists and whether the current user may
    // use it. Either failure gives a null description and so the same message. The user name is
    // trimmed and put in upper case for the comparison, as in the B_Especie entry of Lookup.
    Value descricao = valor({"/*PRG #4044*/ SELECT E.DESCRICAO FROM KALDO_FIN.ESPECIE_TITULO E",
                             " WHERE E.CODIGO_ESPECIE = :C AND EXISTS (SELECT 1 FROM KALDO_FIN.ESPECIE_TITULO_USUARIO U",
                             "   WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :U)"},
                            {{"C", campo("CODIGO_ESPECIE").value()},
                             {"U", Value(rtl::upper(rtl::trim(U_KALDO::UsuarioAtual())))}});
    if (!descricao.isNull()) {
        campo("DESCRICAO_ESPECIE_TITULO").setValue(descricao);
        return;
    }
    ui::messageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!", ui::MsgType::Information,
                   ui::Buttons_OK);
    // The refused code is removed together with its description before the abort, so the record
    // cannot be saved with a kind the user may not use.
    campo("CODIGO_ESPECIE").clear();
    campo("DESCRICAO_ESPECIE_TITULO").clear();
    throw rtl::Abort();
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit() {
    if (!editando()) return;
    std::string atual = campo("NUMERO_TITULO").asString();
    std::string limpo = pagar::LimpaNumeroTitulo(atual);
    // Written only when the cleaning changed something, so merely passing through the field does
    // not modify the record.
    if (limpo != atual) campo("NUMERO_TITULO").setString(limpo);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit() {
    if (!editando() || rtl::trim(DBEdit2->text()).empty()) return;
    // Two different situations are at play. WHERE tests the table's own SITUACAO column, since
    // Oracle does not accept select aliases there. The SITUACAO read from the result is the
    // outcome of the SITUACAO_FORNECEDOR function, and that is where the 'B' tested below comes
    // from.
    auto f = abre({"/*PRG #4044*/ SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, KALDO_MAT.SITUACAO_FORNECEDOR(CODIGO_FORNECEDOR) SITUACAO,",
                   "       TIPO_PESSOA, ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR",
                   " WHERE CODIGO_FORNECEDOR = :F AND SITUACAO = 'A'"},
                  {{"F", campo("CODIGO_FORNECEDOR").value()}});
    // A code that is unknown or not 'A' in the table clears the name and returns without a
    // message.
    if (f->isEmpty()) {
        campo("RAZAO_SOCIAL_FORNECEDOR").clear();
        return;
    }
    campo("RAZAO_SOCIAL_FORNECEDOR").setValue(f->fieldByName("RAZAO_SOCIAL").value());
    campo("CGC_FORNECEDOR").setValue(f->fieldByName("CGC").value());
    campo("TIPO_PESSOA_FORNECEDOR").setValue(f->fieldByName("TIPO_PESSOA").value());
    // The supplier's row can be active while the entity behind it is not, so the entity is asked
    // separately. Suppliers without an entity skip this test.
    if (!f->fieldByName("ID_ENTIDADE").isNull() && U_KALDO::EntidadeAtiva(f->fieldByName("ID_ENTIDADE").asInteger()) == 0) {
        ui::messageDlg("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (f->fieldByName("SITUACAO").asString() == "B") {
        ui::messageBox("Não é possível realizar esta operação com um fornecedor bloqueado", "Fornecedor bloqueado",
                       ui::MsgType::Warning);
        if (DBEdit2->canFocus()) DBEdit2->setFocus();
        throw rtl::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit() {
    if (!editando() || rtl::trim(DBEdit10->text()).empty()) return;
    campo("NOME_BANCO").setValue(valor({"/*PRG #4044*/ SELECT NOME FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = :B"},
                                       {{"B", campo("CODIGO_BANCO").value()}}));
}

void TF_Titulo_Pagar_Detalhe::LocalCobrancaUsuario() {
    // Applies the place of collection configured for the company and the database user. It acts on
    // titles of origin 'M' only. For others the place and its controls stay as they are.
    if (!T().active() || campo("ORIGEM").asString() != "M") return;
    auto q = abre({"/*PRG #4044*/ SELECT P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL",
                   "  FROM KALDO_FIN.PARAMETRO_LOCAL_COBRANCA P",
                   "  JOIN KALDO_FIS.EMPRESA E ON P.CODIGO_EMPRESA_LOCAL = E.CODIGO_EMPRESA",
                   " WHERE P.CODIGO_EMPRESA = :E AND UPPER(P.USUARIO) = UPPER(USER)"},
                  {{"E", campo("CODIGO_EMPRESA").value()}});
    // With nothing configured, the user is free to choose, and the controls are enabled again in
    // case a previous company had locked them.
    if (q->isEmpty()) {
        habilita({DBEdit13, B_Local}, true);
        return;
    }
    // A new title takes the configured place even over one already filled in. An existing title
    // takes it only if its place is empty or 0, so a stored choice survives.
    if (inserindo() || (editando() && data::valueAsInteger(campo("CODIGO_EMPRESA_LOCAL").value()) == 0)) {
        campo("CODIGO_EMPRESA_LOCAL").setValue(q->field(0).value());
        campo("RAZAO_SOCIAL_LOCAL").setValue(q->field(1).value());
    }
    // Once a place is configured the field is locked, whether or not the value was replaced above.
    // The button is disabled too, which also blocks F3 through the test in f3.
    DBEdit13->setEnabled(false);
    DBEdit13->setColor(ui::clMenu);
    B_Local->setEnabled(false);
}

// A lookup writes its choice and runs the exit of the edit beside it.
void TF_Titulo_Pagar_Detalhe::Lookup(ui::Button* botao) {
    // One row per lookup button: the edit beside it, the field that receives the choice, how to
    // open the search and which exit completes the record. A new lookup needs a row here and its
    // onClick pointed at Lookup.
    struct Escolha {
        ui::Button* botao;
        ui::DbEdit* edit;
        const char* campo;
        std::function<Value()> abre;
        std::function<void()> sai;
    };
    auto global5 = [](const std::string& sql, int resultado, int coluna, int operador) {
        return PesquisaGlobal5().Open(sql, resultado, coluna, operador, pgWordSearch, "");
    };
    // The search object is shared, so the result column and search mode are set on each use.
    // Otherwise they would carry over from the previous lookup.
    auto global = [](const std::string& sql, int resultado, bool busca) {
        PesquisaGlobal().Query->sql.setText(sql);
        PesquisaGlobal().ResultField = resultado;
        PesquisaGlobal().WordSearch = busca;
        return PesquisaGlobal().Open();
    };
    // Used by both the company and the place, so both lists offer just what
    // VerificaEmpresaPermitida will accept.
    const std::string empresas =
        "/*PRG #4044*/ SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" FROM KALDO_FIS.EMPRESA "
        "WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KALDO.EMPRESAS_PERMITIDAS)";
    // The searches capture locals by reference, which holds because the table is built and used
    // within this one call. Building it opens nothing, since only the row matching the button is
    // run.
    std::vector<Escolha> escolhas{
        {b_Empresa, DBEdit20, "CODIGO_EMPRESA", [&] { return global5(empresas, 1, 2, 1); }, [this] { DBEdit20Exit(); }},
        {B_Local, DBEdit13, "CODIGO_EMPRESA_LOCAL", [&] { return global5(empresas, 1, 2, 1); }, [this] { DBEdit13Exit(); }},
        {B_Especie, DBEdit15, "CODIGO_ESPECIE",
         [&] {
             PesquisaGlobal().Query->sql.setText(
                 "/*PRG #4044*/ SELECT E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\" FROM KALDO_FIN.ESPECIE_TITULO E "
                 "WHERE EXISTS (SELECT 1 FROM KALDO_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO = "
                 "E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO) ORDER BY E.DESCRICAO");
             // The parameter belongs to the SQL just assigned, so it has to be bound after setText
             // and before Open.
             PesquisaGlobal().Query->paramByName("USUARIO").setString(rtl::upper(rtl::trim(U_KALDO::UsuarioAtual())));
             // The result column counts from 1. The description comes first in this query and the
             // code second, so 2 returns the code. Reordering the select list means changing this
             // number.
             PesquisaGlobal().ResultField = 2;
             PesquisaGlobal().WordSearch = false;
             return PesquisaGlobal().Open();
         },
         [this] { DBEdit15Exit(); }},
        {b_Fornecedor, DBEdit2, "CODIGO_FORNECEDOR",
         [&] {
             return global5("/*PRG #4044*/ SELECT F.RAZAO_SOCIAL \"Nome\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CNPJ\", "
                            "F.NOME_FANTASIA \"Nome Fantasia\" FROM KALDO_MAT.FORNECEDOR F "
                            "JOIN KALDO_VEN.V_ENTIDADE VE ON VE.ID_ENTIDADE = F.ID_ENTIDADE WHERE F.SITUACAO = 'A'",
                            2, 1, 1);
         },
         [this] { DBEdit2Exit(); }},
        {b_Banco, DBEdit10, "CODIGO_BANCO",
         [&] {
             return global("/*PRG #4044*/ SELECT NOME \"Banco\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO "
                           "WHERE NOME LIKE :WordSearch ORDER BY NOME",
                           2, true);
         },
         [this] { DBEdit10Exit(); }},
        {b_indice, DBEdit4, "CODIGO_INDICE",
         [&] {
             return global("/*PRG #4044*/ SELECT DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\" FROM KALDO_FIN.INDICE",
                           2, false);
         },
         [this] { DBEdit4Exit(); }},
    };
    for (Escolha& e : escolhas) {
        if (e.botao != botao) continue;
        if (e.edit->canFocus()) e.edit->setFocus();
        Value v = e.abre();
        // Null means nothing was chosen. Returning before editaTitulo keeps a cancelled search
        // from putting the title into edit mode.
        if (v.isNull()) return;
        // Edit mode is needed for the write and for the exit after it: apart from DBEdit4Exit, the
        // exits in the table return at once when the title is not being edited.
        editaTitulo();
        campo(e.campo).setValue(v);
        // Writing the field from code does not leave the edit, so its exit is called by hand. That
        // applies the same checks to a picked code as to a typed one and fills in the description.
        e.sai();
        return;
    }
}

// ---- favoured party

void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick() {
    if (!btnFavorecido->enabled()) return;
    // The search lists only parties with an account registered under this supplier, so without a
    // supplier there is nothing to search by.
    if (campo("CODIGO_FORNECEDOR").isNull()) {
        ui::messageDlg("Informe o Fornecedor!", ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (edtFavorecido->canFocus()) edtFavorecido->setFocus();
    // The value for :FORNECEDOR is set before Open, which runs the query. In it, F2 is the title's
    // supplier and F the favoured party, linked by the account row.
    PesquisaGlobal5().Valores = {{"FORNECEDOR", campo("CODIGO_FORNECEDOR").value()}};
    Value v = PesquisaGlobal5().Open(
        "/*PRG #4044*/ SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", "
        "CCE.CONTA || '-' || CCE.DIGITO_CONTA \"Conta\", CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA \"Agência\", "
        "F.CGC \"CNPJ\" FROM KALDO_FIN.CONTA_CORRENTE_ENTIDADE CCE "
        "JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO "
        "JOIN KALDO_MAT.FORNECEDOR F2 ON CCE.ID_ENTIDADE = F2.ID_ENTIDADE WHERE F2.CODIGO_FORNECEDOR = :FORNECEDOR",
        1, 2, 3, pgWordSearch, "");
    if (v.isNull()) return;
    editaTitulo();
    campo("CODIGO_FAVORECIDO").setValue(v);
    // Fills the name, the bank data and the mask for the chosen party, just as when the code is
    // typed.
    edtFavorecidoExit();
}

void TF_Titulo_Pagar_Detalhe::MascaraFavorecido() {
    // Only 'J' is captioned CNPJ, so an empty type reads CPF. PageControl1Change calls this too,
    // which gives a title opened for viewing its caption and mask without passing through the
    // exit.
    std::string tipo = campo("TIPO_PESSOA_FAVORECIDO_CCE").asString();
    lblCNPJ->setCaption(tipo == "J" ? "CNPJ" : "CPF");
    reabre(*Q_Aux, "TIPO_ENTIDADE", Value(tipo));
    if (!Q_Aux->isEmpty()) campo("CGC_FAVORECIDO").setEditMask(Q_Aux->field(0).asString());
}

void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit() {
    // A code of 0 counts as no favoured party, just like an empty one.
    if (!editando() || campo("CODIGO_FAVORECIDO").isNull() || data::valueAsInteger(campo("CODIGO_FAVORECIDO").value()) == 0)
        return;
    // The code is valid only in combination with the supplier: the pair needs an account row, and
    // the inner join also requires that account's bank to exist. A registered supplier without
    // such an account is refused as well.
    auto r = abre({"/*PRG #4044*/ SELECT F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, CCE.CODIGO_BANCO, CCE.AGENCIA,",
                   "       CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA, B.NOME NOME_BANCO, CCE.TIPO_PESSOA_FAVORECIDO",
                   "  FROM KALDO_FIN.CONTA_CORRENTE_ENTIDADE CCE",
                   "  JOIN KALDO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO",
                   "  JOIN KALDO_MAT.FORNECEDOR F2 ON CCE.ID_ENTIDADE = F2.ID_ENTIDADE",
                   "  JOIN KALDO_FIN.BANCO B ON CCE.CODIGO_BANCO = B.CODIGO_BANCO",
                   " WHERE F.CODIGO_FORNECEDOR = :FAVORECIDO AND F2.CODIGO_FORNECEDOR = :FORNECEDOR"},
                  {{"FAVORECIDO", campo("CODIGO_FAVORECIDO").value()}, {"FORNECEDOR", campo("CODIGO_FORNECEDOR").value()}});
    if (r->isEmpty()) {
        // The texts on the tab are cleared before the abort, so details of a previously chosen
        // party do not remain beside the refused code.
        for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            campo(c).clear();
        ui::messageDlg("Favorecido inválido, ou não ativo no Sistema!", ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    auto c = [&](const char* n) { return r->fieldByName(n).asString(); };
    campo("RAZAO_FAVORECIDO").setValue(r->fieldByName("RAZAO_SOCIAL").value());
    campo("CGC_FAVORECIDO").setValue(r->fieldByName("CGC").value());
    // These three are composed for display: code 1 and name X give "1-X", branch 1234 with digit 5
    // gives "1234-5". The parts are stored separately in the _CCE fields below, so nobody has to
    // split the text again.
    campo("BANCO_FAV").setString(c("CODIGO_BANCO") + "-" + c("NOME_BANCO"));
    campo("CODIGO_AGENCIA_FAV").setString(c("AGENCIA") + "-" + c("DIGITO_AGENCIA"));
    campo("CONTA_CORRENTE_FAV").setString(c("CONTA") + "-" + c("DIGITO_CONTA"));
    campo("CODIGO_BANCO_FAVORECIDO_CCE").setValue(r->fieldByName("CODIGO_BANCO").value());
    campo("TIPO_PESSOA_FAVORECIDO_CCE").setValue(r->fieldByName("TIPO_PESSOA_FAVORECIDO").value());
    campo("CONTA_FAVORECIDO_CCE").setValue(r->fieldByName("CONTA").value());
    campo("DIGITO_CONTA_FAVORECIDO_CCE").setValue(r->fieldByName("DIGITO_CONTA").value());
    campo("AGENCIA_FAVORECIDO_CCE").setValue(r->fieldByName("AGENCIA").value());
    campo("DIGITO_AGENCIA_CCE").setValue(r->fieldByName("DIGITO_AGENCIA").value());
    // Must come last, because it reads the person type written above and sets the mask on the
    // document number of the new party.
    MascaraFavorecido();
}

// ---- tab change

void TF_Titulo_Pagar_Detalhe::PageControl1Change() {
    // Refreshes what a tab shows as it is opened, because the fields it depends on may have
    // changed on another tab. The origin step runs on every change, whichever tab is opened.
    ui::TabSheet* aba = PageControl1->activePage();
    if (aba == TabSheet4) ReabreModalidades();
    if (aba == TabSheet2) GeraCustoTituloPagar();
    desabilita_origem_avulso();
    if (aba == TabSheet3) {
        // The same currency test and panel setup as in DBEdit4Exit, repeated because this tab can
        // be opened without the currency field having been left.
        bool estrangeiro = campo("CODIGO_INDICE").asString() != data::valueAsString(U_KALDO::ConfigValue("MOEDA_NACIONAL"));
        ExibePainelMoedas(estrangeiro);
        if (estrangeiro) lbMoedaEstrangeira->setCaption(CifraMoeda(campo("CODIGO_INDICE").value()));
        // With nothing left open, the quotation is reset to 0. An empty open value counts as zero
        // here.
        if (numero(campo("VALOR_ABERTO")) == 0 && editando()) campo("COTACAO_HOJE").setFloat(0);
    }
    if (aba == tbFavorecido) MascaraFavorecido();
    if (aba == tabAnexos) {
        B_AdicionaAnexos->setEnabled(true);
        // Runs after the add button has been enabled, so whatever it decides about the attachment
        // buttons prevails.
        HabilitaBotoesAnexos();
    }
}
