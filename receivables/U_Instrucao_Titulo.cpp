/*
 * Collects billing instructions for unsettled receivable titles in an in-memory list and inserts
 * them into KALDO_FIN.INSTRUCAO_TITULO when the user confirms. A search leaves its SQL in
 * sql_apos_pesquisa; Montar_SQL_Titulo opens it without the titles already pending,
 * b_adicionaClick turns the chosen rows into rows of Q_Instrucao, and b_confirmarClick stores
 * those. The detail dialog edits the pending row still being inserted, through the shared
 * DS_Instrucao, so a row must be open before it is shown. With devolucao set, the window serves a
 * goods return: the search methods leave Q_Titulo alone, instructions are proposed from
 * estadoDevolucao, and closing may compare the stored amounts with the return's discount.
 */
#include "receivables/U_Instrucao_Titulo.h"

#include <cmath>

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "platform/ui/OpenWrites.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;

namespace {

const char kAtencao[] = ".:: Atenção ::.";
const char kErro[] = ".:: Erro ::.";
// These markers are SQL comments, so the database ignores them, while envolve and OrdenaPorColuna
// use them to find where a clause goes. Their text must stay unique: the " T " in kMarcaOrdem
// keeps a search for the grid's sort from stopping at kMarcaOrderBy.
const char kMarcaWhere[] = "/* Clausula WHERE */";
const char kMarcaOrderBy[] = "/* Clausula ORDER BY */";
const char kMarcaOrdem[] = "/* Clausula ORDER BY T */";

// Unsettled titles with the columns the window and the detail dialog read.
const char kSqlTitulo[] =
    "/*PRG #4052*/ SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\",\n"
    " T.CODIGO_EMPRESA \"Codigo Empresa\", E.CODIGO_ESPECIE \"Especie\",\n"
    " SUBSTR(KALDO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) \"Favorecido\",\n"
    " T.DATA_VENCIMENTO \"Vencimento\", T.VALOR \"Valor\", T.CODIGO_CLIENTE \"Codigo Cliente\",\n"
    " T.DATA_EMISSAO \"Data Emissão\", T.ORIGEM \"Origem\", T.CODIGO_BANCO \"Codigo Banco\", T.ABATIMENTO,\n"
    " T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO \"Borderô\",\n"
    " KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, NULL) VALOR_ABERTO\n"
    " FROM KALDO_FIN.V_TITULO_RECEBER T\n"
    " LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    " WHERE T.DATA_BAIXA IS NULL\n"
    " AND (T.CODIGO_EMPRESA = :empresa OR :empresa = 0)\n"
    " AND (T.CODIGO_EMPRESA_LOCAL = :codigo_empresa_local OR :codigo_empresa_local = 0)";

// Unsettled titles of closed load lists, sent to the bank and without an instruction sent yet.
const char kSqlPastasFechadas[] =
    "/*PRG #4052*/ SELECT DISTINCT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\",\n"
    " T.CODIGO_EMPRESA \"Codigo Empresa\", E.CODIGO_ESPECIE \"Especie\",\n"
    " SUBSTR(KALDO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) \"Favorecido\",\n"
    " T.DATA_VENCIMENTO \"Vencimento\", T.VALOR \"Valor\", T.CODIGO_CLIENTE \"Codigo Cliente\",\n"
    " T.DATA_EMISSAO \"Data Emissão\", T.ORIGEM \"Origem\", T.CODIGO_BANCO \"Codigo Banco\", T.ABATIMENTO,\n"
    " T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO \"Borderô\",\n"
    " KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, NULL) VALOR_ABERTO\n"
    " FROM KALDO_FIN.TITULO_RECEBER T\n"
    " JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    " JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA\n"
    " JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    " JOIN KALDO_VEN.ITEM_ROMANEIO IR ON IR.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO\n"
    " JOIN KALDO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = IR.SEQUENCIAL_ROMANEIO\n"
    " WHERE T.DATA_BAIXA IS NULL AND RO.DATA_BAIXA IS NOT NULL\n"
    " AND E.REMESSA_BANCARIA = 1 AND EC.TIPO = 'CO'\n"
    " AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.INSTRUCAO_TITULO I\n"
    "   JOIN KALDO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA\n"
    "  WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND IC.GERA_REMESSA = 1)\n"
    " AND (T.CODIGO_EMPRESA = :empresa OR :empresa = 0)\n"
    " AND (T.CODIGO_EMPRESA_LOCAL = :codigo_empresa_local OR :codigo_empresa_local = 0)";

// PERMISSAO is worked out by the database for the connected user, so a single read by leInstrucao
// tells both whether the instruction exists and whether this user may use it.
const char kSqlInstrucao[] =
    "/*PRG #4052*/ SELECT GERA_REMESSA, DESCRICAO, TIPO_COMPLEMENTO, COMPLEMENTO, CAMPO_MODIFICACAO,"
    " KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO"
    " FROM KALDO_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO";

// Null counts as 0, so sums and comparisons need no null test of their own. Where null and 0 must
// differ, as with the banks in atualizaTitulo, the caller tests isNull first.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
Value hoje() { return Value(rtl::DateTime(std::floor(rtl::now().value))); }

// A complement as the number it holds ("1.234,56", "150", "." is 0).
double complementoNumero(const std::string& texto) {
    // Dots are dropped before the conversion because they are taken as thousands separators:
    // "1.234,56" turns into "1234,56". A dot is therefore never a decimal mark here, and "12.50"
    // would count as 1250.
    std::string t;
    for (char c : texto)
        if (c != '.') t += c;
    // Text that is no number counts as 0 instead of raising, so a complement holding a date or a
    // lone "." adds nothing to the sum made in FormCloseQuery.
    return rtl::strToFloatDef(rtl::trim(t), 0);
}

// Only informs the user; it does not stop anything. leInstrucao throws rtl::Abort right after
// calling it.
void mensagemPermissao(const std::string& descricao) {
    ui::messageDlg("Operação não permitida! Usuário: \"" + U_KALDO::UsuarioAtual() +
                       "\", não tem permissão na instrução de cobrança: \"" + descricao + "\".  Por favor, verifique",
                   ui::MsgType::Information, ui::Buttons_OK);
}

// The value of an edit that must hold a whole number; the platform's conversion error otherwise.
Value numeroDe(const ui::Edit& e) { return Value(static_cast<long long>(rtl::strToInt64(rtl::trim(e.text())))); }

} // namespace

// ---------------------------------------------------------------------------------------
void TContaCorrente::carregaDados(double sequencial) {
    // Reads the account together with its agency and bank by inner joins, so an account whose
    // agency or bank row is missing counts as not found.
    auto q = abre({"/*PRG #4052*/ SELECT C.NUMERO_CONTA, C.CODIGO_BANCO, C.NOME, B.NOME NOME_BANCO, A.CODIGO_AGENCIA,",
                   "       A.NOME NOME_AGENCIA",
                   "  FROM KALDO_FIN.CONTA_CORRENTE C",
                   "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                   "  JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO",
                   " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :CHAVE"},
                  {{"CHAVE", Value(sequencial)}});
    // An unknown key clears the object instead of keeping the account loaded before.
    // ValidaContaInstrucao relies on this: it tests the key after loading to learn whether an
    // account was really chosen.
    if (q->isEmpty()) {
        limpaDados();
        return;
    }
    sequencialContaCorrente = sequencial;
    // The account number is kept as a number, so leading zeros are lost ("00123" becomes 123) and
    // a text that is no number becomes 0.
    numeroConta = rtl::strToFloatDef(q->fieldByName("NUMERO_CONTA").asString(), 0);
    codigoBanco = q->fieldByName("CODIGO_BANCO").asFloat();
    descricaoConta = q->fieldByName("NOME").asString();
    nomeBanco = q->fieldByName("NOME_BANCO").asString();
    codigoAgencia = q->fieldByName("CODIGO_AGENCIA").asString();
    nomeAgencia = q->fieldByName("NOME_AGENCIA").asString();
}

// Assigning a fresh object puts each field back to its initial value, so a field added to the
// class later is cleared without a change here.
void TContaCorrente::limpaDados() { *this = TContaCorrente{}; }

// ---------------------------------------------------------------------------------------
TF_Instrucao_Titulo::TF_Instrucao_Titulo(ui::Component* owner) : TF_Single_Form(owner) {
    setName("F_Instrucao_Titulo");
    setCaption("Instruções");
    B_Pesquisa = create<ui::Button>("B_Pesquisa", ToolBar1, "&Pesquisar");
    SpeedButton2 = create<ui::Button>("SpeedButton2", ToolBar1, "Pesquisar e &Incluir");
    b_seleciona = create<ui::Button>("b_seleciona", ToolBar1, "Selecionar &Todos");
    b_adiciona = create<ui::Button>("b_adiciona", ToolBar1, "&Adiciona");
    b_remove = create<ui::Button>("b_remove", ToolBar1, "&Remove");
    b_confirmar = create<ui::Button>("b_confirmar", ToolBar1, "&Confirmar");

    ui::Panel* topo = create<ui::Panel>("Panel1", this);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("Label1", topo, "Instrução");
    Edit_Instrucao = create<ui::Edit>("Edit_Instrucao", topo);
    b_instrucao = create<ui::Button>("b_instrucao", topo, "...");
    Lb_Instrucao = create<ui::Label>("Lb_Instrucao", topo, "< Nenhum >");
    create<ui::Label>("Label2", topo, "Espécie Cobrança");
    Edit_Especie = create<ui::Edit>("Edit_Especie", topo);
    b_especie = create<ui::Button>("b_especie", topo, "...");
    Lb_Especie = create<ui::Label>("Lb_Especie", topo, "< Nenhum >");
    // The species box starts closed. Edit_InstrucaoExit opens it for an instruction that changes
    // the species, and FormShow opens it in return mode.
    Edit_Especie->setEnabled(false);
    b_especie->setEnabled(false);
    pnlContaCorrente = create<ui::Panel>("pnlContaCorrente", topo);
    create<ui::Label>("Label3", pnlContaCorrente, "Empresa Local");
    EdtEmpresaLocal = create<ui::Edit>("EdtEmpresaLocal", pnlContaCorrente);
    b_pesquisaEmpresaLocal = create<ui::Button>("b_pesquisaEmpresaLocal", pnlContaCorrente, "...");
    lblDescricaoEmpresaLocal = create<ui::Label>("lblDescricaoEmpresaLocal", pnlContaCorrente, "");
    create<ui::Label>("Label4", pnlContaCorrente, "Conta Corrente");
    EdtContaCorrente = create<ui::Edit>("EdtContaCorrente", pnlContaCorrente);
    b_pesquisaContaCorrente = create<ui::Button>("b_pesquisaContaCorrente", pnlContaCorrente, "...");
    lblDescricaoConta = create<ui::Label>("lblDescricaoConta", pnlContaCorrente, "");
    lblBanco = create<ui::Label>("lblBanco", pnlContaCorrente, "");
    lblAgencia = create<ui::Label>("lblAgencia", pnlContaCorrente, "");

    ui::Panel* filtros = create<ui::Panel>("Panel2", this);
    filtros->setAlign(ui::Align::Top);
    create<ui::Label>("Label5", filtros, "Empresa");
    Q_Empresa = create<data::Query>("Q_Empresa", "Data_Base");
    // Lists the companies the user is permitted to see, plus the row 0, "<Todas>". The title
    // queries accept any company when :empresa is 0, so this extra row switches the company filter
    // off without other SQL.
    Q_Empresa->sql = {"/*PRG #4052*/ SELECT * FROM (",
                      "SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '00') || ') ' || RAZAO_SOCIAL NOME",
                      "  FROM KALDO_FIS.EMPRESA WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                      "UNION ALL SELECT 0, '<Todas>' FROM DUAL) ORDER BY NOME"};
    DS_Empresa = create<data::DataSource>("DS_Empresa", Q_Empresa);
    DBLookupComboBox1 = create<ui::DbLookupCombo>("DBLookupComboBox1", filtros);
    DBLookupComboBox1->listSource = DS_Empresa;
    DBLookupComboBox1->keyField = "CODIGO_EMPRESA";
    DBLookupComboBox1->listField = "NOME";
    CheckBox1 = create<ui::CheckBox>("CheckBox1", filtros, "Período");
    DateEdit1 = create<ui::DateEdit>("DateEdit1", filtros);
    DateEdit2 = create<ui::DateEdit>("DateEdit2", filtros);
    RadioGroup1 = create<ui::RadioGroup>("RadioGroup1", filtros);
    RadioGroup1->setItems({"Vencimento", "Emissão"});
    RadioGroup1->setItemIndex(0);
    CheckBox2 = create<ui::CheckBox>("CheckBox2", filtros, "Todos os Títulos de Pastas Fechadas");
    CheckBox3 = create<ui::CheckBox>("CheckBox3", filtros, "Espécie");
    edEspecie = create<ui::Edit>("edEspecie", filtros);
    SpeedButton1 = create<ui::Button>("SpeedButton1", filtros, "...");
    lbEspecie = create<ui::Label>("lbEspecie", filtros, "");
    // These belong to the period and closed-list filters and stay hidden until CheckBox1Click or
    // CheckBox2Click shows them.
    for (ui::Control* c : std::initializer_list<ui::Control*>{DateEdit1, DateEdit2, RadioGroup1, CheckBox3, edEspecie,
                                                              SpeedButton1, lbEspecie})
        c->setVisible(false);
    ComboBox1 = create<ui::ComboBox>("ComboBox1", filtros);
    ComboBox1->style = ui::ComboStyle::DropDownList;
    ComboBox2 = create<ui::ComboBox>("ComboBox2", filtros);
    ComboBox2->style = ui::ComboStyle::DropDownList;
    // The text of the chosen item, not its index, goes to receber::predicadoPesquisa. Rewording an
    // item here changes what that function receives, so the two must be changed together.
    ComboBox2->setItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = create<ui::Edit>("Word_Search", filtros);
    RadioMaiuscula = create<RadioButton>("RadioMaiuscula", filtros, "&Maiúsculas");
    RadioMinuscula = create<RadioButton>("RadioMinuscula", filtros, "Mi&núsculas");
    RadioIdentico = create<RadioButton>("RadioIdentico", filtros, "&Idêntico");
    RadioMaiuscula->setChecked(true);

    Q_Titulo = create<data::Query>("Q_Titulo", "Data_Base");
    Q_Titulo->sql.setText(kSqlTitulo);
    DS_Titulo = create<data::DataSource>("DS_Titulo", Q_Titulo);
    Q_Auxiliar = create<data::Query>("Q_Auxiliar", "Data_Base");
    Q_Parametros = create<data::Query>("Q_Parametros", "Data_Base");
    DBGrid1 = create<ui::Grid>("DBGrid1", this);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Titulo);
    DBGrid1->setReadOnly(true);
    // Multiple selection is what b_selecionaClick and the several-titles path of b_adicionaClick
    // depend on.
    DBGrid1->view()->multiSelect = true;
    // The field names are the column aliases of kSqlTitulo and kSqlPastasFechadas. Both queries
    // need the same aliases, since the grid, preenchePendente and the "Chave" filters read them
    // whichever query is open.
    for (auto [campo, titulo] : {std::pair{"Codigo Empresa", "Empresa"}, {"Chave", "Chave"}, {"Especie", "Esp."},
                                 {"Numero", "Número"}, {"NUMERO_TITULO_BANCO", "No Titulo Banco"},
                                 {"Favorecido", "Favorecido"}, {"Vencimento", "Vencimento"}, {"Valor", "Valor"}})
        DBGrid1->view()->addColumn(campo, titulo);
    // Runs after each opening because the SQL text is replaced for every search and sort.
    // findField lets a query without one of these columns pass, and b_adiciona follows whether
    // there is a row to add.
    Q_Titulo->afterOpen = [this](data::Dataset&) {
        for (const char* f : {"Valor", "ABATIMENTO", "VALOR_ABERTO"})
            if (auto* c = Q_Titulo->findField(f)) c->setDisplayFormat(",0.00");
        b_adiciona->setEnabled(!Q_Titulo->isEmpty());
    };

    // The pending instructions live only in this memory table until b_confirmarClick inserts them,
    // so closing the window or calling createTable again drops them without touching the database.
    Q_Instrucao = create<data::MemTable>("Q_Instrucao");
    struct Coluna {
        const char* nome;
        data::FieldType tipo;
        int tamanho;
    };
    // The lengths limit what a pending row can hold: 30 characters for the complement and 1024 for
    // the observation, the latter matching the limit the detail dialog puts on its memo.
    for (auto [nome, tipo, tamanho] :
         {Coluna{"SEQUENCIAL_TITULO_RECEBER", data::FieldType::Float, 0}, {"NUMERO_TITULO", data::FieldType::String, 30},
          {"NUMERO_TITULO_BANCO", data::FieldType::String, 30}, {"DATA_VENCIMENTO", data::FieldType::DateTime, 0},
          {"VALOR", data::FieldType::Float, 0}, {"FAVORECIDO", data::FieldType::String, 40},
          {"CODIGO_INSTRUCAO_COBRANCA", data::FieldType::Float, 0}, {"DATA", data::FieldType::DateTime, 0},
          {"USUARIO", data::FieldType::Float, 0}, {"COMPLEMENTO", data::FieldType::String, 30},
          {"DESCRICAO_INSTRUCAO", data::FieldType::String, 40}, {"ID_ESPECIE_COBRANCA", data::FieldType::Float, 0},
          {"OBSERVACAO", data::FieldType::String, 1024}, {"SEQUENCIAL_CONTA_CORRENTE", data::FieldType::Float, 0}})
        Q_Instrucao->addField(nome, tipo, tamanho);
    Q_Instrucao->fieldByName("VALOR").setDisplayFormat(",0.00");
    DS_Instrucao = create<data::DataSource>("DS_Instrucao", Q_Instrucao);
    DBGrid2 = create<ui::Grid>("DBGrid2", this);
    DBGrid2->setAlign(ui::Align::Bottom);
    DBGrid2->setDataSource(DS_Instrucao);
    DBGrid2->setReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"NUMERO_TITULO", "Número"},
                                 {"NUMERO_TITULO_BANCO", "No Título Banco"}, {"DATA_VENCIMENTO", "Vencimento"},
                                 {"VALOR", "Valor"}, {"DESCRICAO_INSTRUCAO", "Instrução"},
                                 {"COMPLEMENTO", "Complemento"}, {"OBSERVACAO", "Observação"}})
        DBGrid2->view()->addColumn(campo, titulo);
    Label6 = create<ui::Label>("Label6", this, "0,00");
    Label6->setAlign(ui::Align::Bottom);

    PopupTitulo = create<ui::Menu>("PopupTitulo");
    Adiciona1 = PopupTitulo->addItem("Adiciona1", "&Adiciona", ui::textToShortCut("Ins"));
    DBGrid1->setPopupMenu(PopupTitulo);
    PopupInstrucao = create<ui::Menu>("PopupInstrucao");
    Remove1 = PopupInstrucao->addItem("Remove1", "&Remove", ui::textToShortCut("Ctrl+Del"));
    DBGrid2->setPopupMenu(PopupInstrucao);

    // FormCreate
    sql_anterior_titulo = Q_Titulo->text();
    // The plain title query is kept as the base that baseTitulos extends. Using it also as the
    // last search lets the first FormShow list all unsettled titles before anyone has pressed a
    // search button.
    sql_apos_pesquisa = sql_anterior_titulo;
    // Must come after DS_Instrucao is created, because the dialog's constructor binds its editors
    // to that data source.
    F_Instrucao_Titulo_Detalhe = new TF_Instrucao_Titulo_Detalhe(this, *this);
    Q_Empresa->open();
    // Key 0 is the "<Todas>" row, so the window starts without a company filter. Q_Empresa has to
    // be open first for the combo to have that row to show.
    DBLookupComboBox1->setKeyValue(Value(0));
    // The window owns this object and its destructor deletes it. It is never replaced, only
    // reloaded or cleared, so the pointer stays valid for the whole life of the window.
    contaCorrenteSelecionada = new TContaCorrente();

    Edit_Instrucao->onExit = [this] { Edit_InstrucaoExit(); };
    Edit_Especie->onExit = [this] { Edit_EspecieExit(); };
    b_instrucao->onClick = [this] { b_instrucaoClick(); };
    b_especie->onClick = [this] { b_especieClick(); };
    b_pesquisaEmpresaLocal->onClick = [this] { ValidaEmpresaLocal(true); };
    EdtEmpresaLocal->onExit = [this] { ValidaEmpresaLocal(false); };
    b_pesquisaContaCorrente->onClick = [this] { ValidaContaInstrucao(true); };
    EdtContaCorrente->onExit = [this] { ValidaContaInstrucao(false); };
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    b_seleciona->onClick = [this] { b_selecionaClick(); };
    b_adiciona->onClick = [this] { b_adicionaClick(); };
    b_remove->onClick = [this] { b_removeClick(); };
    b_confirmar->onClick = [this] { b_confirmarClick(); };
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    CheckBox3->onClick = [this] { CheckBox3Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    edEspecie->onExit = [this] { edEspecieExit(); };
    // The menu shortcuts go through the button and respect its enabled state, so Ins cannot add
    // from an empty list, nor Ctrl+Del remove when nothing is pending.
    Adiciona1->onClick = [this] {
        if (b_adiciona->enabled()) b_adiciona->click();
    };
    Remove1->onClick = [this] {
        if (b_remove->enabled()) b_remove->click();
    };
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaPorColuna(c->fieldName); };
    for (auto [edit, botao] : {std::pair{Edit_Instrucao, b_instrucao}, {Edit_Especie, b_especie}, {edEspecie, SpeedButton1},
                               {EdtEmpresaLocal, b_pesquisaEmpresaLocal}, {EdtContaCorrente, b_pesquisaContaCorrente}})
        U_KALDO::PesquisaComF3(*edit, *botao);
    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& podeFechar) { FormCloseQuery(podeFechar); };
    created();
}

TF_Instrucao_Titulo::~TF_Instrucao_Titulo() { delete contaCorrenteSelecionada; }

// Prepares the window each time it is shown. The order matters: the titles are opened before the
// search columns are read from them, and the pending table is recreated before the user can add to
// it.
void TF_Instrucao_Titulo::FormShow() {
    filtro_pesquisar_incluir.clear();
    pnlContaCorrente->setVisible(false);
    // Group 0 of KALDO.CLAUSULA_IN carries the keys found by SpeedButton2Click, and group 5 the
    // titles that got an instruction in return mode. Both are reset so that keys of an earlier use
    // of the window do not filter this one.
    U_KALDO::LimpaClausulaIn(0);
    U_KALDO::LimpaClausulaIn(5);
    Lb_Especie->setCaption("< Nenhum >");
    // In return mode the user starts from the species, from which Edit_EspecieExit proposes the
    // instruction. Otherwise the box waits for an instruction that changes the species.
    Edit_Especie->setEnabled(devolucao);
    b_especie->setEnabled(devolucao);
    // Return mode keeps the instruction label and the SQL of Q_Titulo as they are;
    // Montar_SQL_Titulo would do nothing there anyway. The caller must have set up that query.
    if (!devolucao) {
        Lb_Instrucao->setCaption("< Nenhum >");
        Montar_SQL_Titulo();
    }
    std::vector<std::string> campos = Q_Titulo->active() ? Q_Titulo->fieldNames() : std::vector<std::string>{};
    ComboBox1->setItems(campos);
    // Index 4 is the fifth column, which in kSqlTitulo is "Favorecido". With fewer than five
    // columns, or a closed query, nothing is selected, and envolve then builds the search without
    // a condition.
    ComboBox1->setItemIndex(campos.size() >= 5 ? 4 : -1);
    ComboBox2->setItemIndex(0);
    Q_Instrucao->close();
    // Recreating the table empties it, so rows left pending from an earlier showing are not
    // confirmed by accident.
    Q_Instrucao->createTable();
    b_remove->setEnabled(false);
    b_confirmar->setEnabled(false);
    Q_Parametros->close();
    Q_Parametros->sql = {"/*PRG #4052*/ SELECT CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO_PARCIAL, CODIGO_INSTRUCAO_INTEGRAL,",
                         "       INSTRUCAO_PARCIAL_DEPOSITO, INSTRUCAO_INTEGRAL_DEPOSITO, CLASSIFICACAO_SEM_ENVIO,",
                         "       CLASSIFICACAO_COM_ENVIO, DEVOLUCAO_OUTRA_VENDA_C_ENVIO, DEVOLUCAO_OUTRA_VENDA_S_ENVIO",
                         "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"};
    // The parameters are those of the current company, not of the company chosen in the filter.
    // They give the code limit for b_instrucaoClick and the instructions proposed for a return.
    Q_Parametros->paramByName("EMPRESA").setValue(U_KALDO::CurrentCompany());
    Q_Parametros->open();
}

receber::InstrucoesDevolucao TF_Instrucao_Titulo::instrucoesDevolucao() const {
    // While the parameters are not open each code is null, so the method can be called at any
    // time. The list below fills the struct by position: its order must follow the order of the
    // fields in receber::InstrucoesDevolucao.
    auto v = [&](const char* f) { return Q_Parametros->active() ? Q_Parametros->fieldValue(f) : Value(); };
    return {v("CODIGO_INSTRUCAO_PARCIAL"),      v("CODIGO_INSTRUCAO_INTEGRAL"),   v("INSTRUCAO_PARCIAL_DEPOSITO"),
            v("INSTRUCAO_INTEGRAL_DEPOSITO"),   v("CLASSIFICACAO_SEM_ENVIO"),      v("CLASSIFICACAO_COM_ENVIO"),
            v("DEVOLUCAO_OUTRA_VENDA_C_ENVIO"), v("DEVOLUCAO_OUTRA_VENDA_S_ENVIO")};
}

// ---------------------------------------------------------------------------------------
// Instruction and species

TF_Instrucao_Titulo::Instrucao TF_Instrucao_Titulo::leInstrucao(bool comMensagens) {
    // Reads the instruction in the edit and returns only if it exists and the user may use it;
    // otherwise it throws rtl::Abort. Callers therefore need no check of their own, but must call
    // it before they change anything they could not undo.
    Instrucao r;
    const std::string codigo = rtl::trim(Edit_Instrucao->text());
    std::int64_t n = 0;
    std::unique_ptr<data::Query> q;
    // A text that is no whole number, an empty one included, runs no query and leaves q null. It
    // then takes the same path as a code that is not in the table.
    if (rtl::tryStrToInt64(codigo, n)) q = abre({kSqlInstrucao}, {{"CODIGO", Value(n)}});
    if (!q || q->isEmpty()) {
        if (comMensagens) {
            ui::messageBox("Instrução cobrança inválida !", kErro, ui::MsgType::Error);
            if (Edit_Instrucao->canFocus()) Edit_Instrucao->setFocus();
        }
        throw rtl::Abort();
    }
    r.existe = true;
    r.descricao = q->fieldByName("DESCRICAO").asString();
    r.tipoComplemento = q->fieldByName("TIPO_COMPLEMENTO").asString();
    r.complemento = static_cast<int>(numero(q->fieldValue("COMPLEMENTO")));
    // Only the value "I" marks an instruction that changes the billing species. This flag decides
    // in b_adicionaClick whether the detail dialog is skipped.
    r.trocaEspecie = q->fieldByName("CAMPO_MODIFICACAO").asString() == "I";
    // A null permission reads as 0 and is refused, so a missing answer never lets the instruction
    // through.
    if (numero(q->fieldValue("PERMISSAO")) == 0) {
        if (comMensagens) mensagemPermissao(r.descricao);
        throw rtl::Abort();
    }
    return r;
}

void TF_Instrucao_Titulo::Edit_InstrucaoExit() {
    // The label is reset first, so if leInstrucao aborts, the description of the former
    // instruction does not stay beside a code that was refused.
    Lb_Instrucao->setCaption("< Nenhum >");
    if (rtl::trim(Edit_Instrucao->text()).empty()) return;
    const Instrucao i = leInstrucao(true);
    Lb_Instrucao->setCaption(i.descricao);
    const Value modificacao = U_KALDO::RetornaCampo("KALDO_FIN.INSTRUCAO_COBRANCA", "CAMPO_MODIFICACAO",
                                                    "CODIGO_INSTRUCAO_COBRANCA", "", Value(rtl::trim(Edit_Instrucao->text())));
    // An instruction that changes the species needs one, so the box opens and takes the focus. The
    // account panel is not shown yet: Edit_EspecieExit decides that from the species entered.
    if (!modificacao.isNull() && data::valueAsString(modificacao) == "I") {
        Edit_Especie->setEnabled(true);
        b_especie->setEnabled(true);
        if (Edit_Especie->canFocus()) Edit_Especie->setFocus();
        return;
    }
    // For the other instructions species, local company and account are all cleared, not just
    // disabled. preenchePendente and ligaParametros look at the panel's visibility and at these
    // texts, and would otherwise use data of the instruction chosen before.
    Edit_Especie->setEnabled(false);
    b_especie->setEnabled(false);
    for (ui::Edit* e : {Edit_Especie, EdtEmpresaLocal, EdtContaCorrente}) e->setText("");
    for (ui::Label* l : {Lb_Especie, lblDescricaoEmpresaLocal, lblDescricaoConta, lblBanco, lblAgencia}) l->setCaption("");
    contaCorrenteSelecionada->limpaDados();
    pnlContaCorrente->setVisible(false);
    if (ComboBox1->enabled() && ComboBox1->canFocus()) ComboBox1->setFocus();
}

void TF_Instrucao_Titulo::b_instrucaoClick() {
    if (!F_PesquisaGlobal2) return;
    if (Edit_Instrucao->canFocus()) Edit_Instrucao->setFocus();
    std::string sql =
        "SELECT UPPER(DESCRICAO) \"Descrição\", CODIGO_INSTRUCAO_COBRANCA \"Código\" FROM KALDO_FIN.INSTRUCAO_COBRANCA "
        "WHERE KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1";
    // When the company parameters hold a code here, it is the highest one offered: with 50, codes
    // 51 and up do not appear. When it is null the lookup has no upper limit. Codes typed into the
    // edit do not pass this limit, since leInstrucao checks only existence and permission.
    const Value limite = Q_Parametros->active() ? Q_Parametros->fieldValue("CODIGO_INSTRUCAO_COBRANCA") : Value();
    if (!limite.isNull()) {
        sql += " AND CODIGO_INSTRUCAO_COBRANCA <= :LIMITE";
        F_PesquisaGlobal2->Valores = {{"LIMITE", limite}};
    }
    // The first number names the column whose value comes back, counted from 1: here 2, the code,
    // while b_especieClick passes 1 because its code comes first. Reordering the SELECT means
    // changing it too.
    const Value v = F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit_Instrucao->setText(data::valueAsString(v));
    // Setting the text does not count as leaving the edit, so the exit handler is called directly
    // to check the code and set up the species fields.
    Edit_InstrucaoExit();
}

void TF_Instrucao_Titulo::b_especieClick() {
    if (!F_PesquisaGlobal2) return;
    const Value v = F_PesquisaGlobal2->Open(
        "SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" FROM KALDO_FIN.ESPECIE_COBRANCA", 1, 2, 1,
        pgWordSearch);
    if (v.isNull()) return;
    Edit_Especie->setText(data::valueAsString(v));
    Edit_EspecieExit();
}

void TF_Instrucao_Titulo::Edit_EspecieExit() {
    // An empty species aborts instead of returning, so whatever step was running when the edit was
    // left does not go on without one.
    if (rtl::trim(Edit_Especie->text()).empty()) {
        ui::messageDlg("É necessário selecionar uma Espécie Cobrança!", ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    const Value especie = numeroDe(*Edit_Especie);
    auto q = abre({"/*PRG #4052*/ SELECT DESCRICAO, TIPO, COBRANCA_ELETRONICA FROM KALDO_FIN.ESPECIE_COBRANCA",
                   " WHERE ID_ESPECIE_COBRANCA = :ID"},
                  {{"ID", especie}});
    // The account panel is hidden before the test and comes back only for type "CO", so a change
    // from such a species to another kind, or to an unknown one, cannot leave it open.
    pnlContaCorrente->setVisible(false);
    if (!q->isEmpty()) {
        Lb_Especie->setCaption(q->fieldByName("DESCRICAO").asString());
        if (q->fieldByName("TIPO").asString() == "CO") pnlContaCorrente->setVisible(true);
    }
    const Value descricao = U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", especie);
    Lb_Especie->setCaption(descricao.isNull() ? std::string() : data::valueAsString(descricao));
    // From here on the instruction is filled in by the program, which happens only in return mode
    // and for a species that exists.
    if (!devolucao || q->isEmpty()) return;
    const bool eletronica = numero(q->fieldValue("COBRANCA_ELETRONICA")) == 1;
    const auto proposta = receber::propoeInstrucao(estadoDevolucao, eletronica, instrucoesDevolucao());
    // Two cases differ: no proposal at all leaves the instruction as the user had it, while a
    // proposal whose code is null clears both the code and the label below.
    if (!proposta) return;
    Edit_Instrucao->setText(proposta->isNull() ? std::string() : data::valueAsString(*proposta));
    const Value descricaoInstrucao = proposta->isNull() ? Value()
                                                        : U_KALDO::RetornaCampo("KALDO_FIN.INSTRUCAO_COBRANCA", "DESCRICAO",
                                                                                "CODIGO_INSTRUCAO_COBRANCA", "", *proposta);
    Lb_Instrucao->setCaption(descricaoInstrucao.isNull() ? std::string() : data::valueAsString(descricaoInstrucao));
}

// ---------------------------------------------------------------------------------------
// Local company and account

void TF_Instrucao_Titulo::ValidaEmpresaLocal(bool pesquisa) {
    // A lookup that is cancelled leaves the edit as it was, and the text already there is then
    // checked like a typed one.
    if (pesquisa && b_pesquisaEmpresaLocal->enabled() && F_PesquisaGlobal2) {
        const Value v = F_PesquisaGlobal2->Open(
            "SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM KALDO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA",
            1, 2, 1, pgWordSearch);
        if (!v.isNull()) EdtEmpresaLocal->setText(data::valueAsString(v));
    }
    // An empty company is accepted silently here, as it only means no filter; ValidaContaInstrucao
    // is the one that insists on it before an account is accepted.
    if (rtl::trim(EdtEmpresaLocal->text()).empty()) return;
    const Value nome =
        U_KALDO::RetornaCampo("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", numeroDe(*EdtEmpresaLocal));
    if (nome.isNull()) {
        ui::messageBox("Empresa Local não cadastrada!", kAtencao, ui::MsgType::Warning);
        lblDescricaoEmpresaLocal->setCaption("");
        if (EdtEmpresaLocal->canFocus()) EdtEmpresaLocal->setFocus();
        return;
    }
    lblDescricaoEmpresaLocal->setCaption(data::valueAsString(nome));
    // The list is searched again because ligaParametros uses the local company as a filter while
    // the account panel is visible. In return mode B_PesquisaClick returns at once and the list
    // stays.
    B_PesquisaClick();
}

bool TF_Instrucao_Titulo::ValidaContaInstrucao(bool pesquisa) {
    // Shows the message, moves the focus when a field is given and can take it, and returns false,
    // so that each failed check below can end the method in one statement.
    auto falha = [](ui::Edit* foco, const std::string& texto, ui::MsgType tipo = ui::MsgType::Warning) {
        ui::messageBox(texto, kAtencao, tipo);
        if (foco && foco->canFocus()) foco->setFocus();
        return false;
    };
    // The checks follow the dependencies: the species gives the bank, bank and local company
    // together limit the accounts, and only then can an account number be judged.
    if (rtl::trim(Edit_Especie->text()).empty()) return falha(Edit_Especie, "Informe a Epécie de Cobrança!");
    auto especie = abre({"/*PRG #4052*/ SELECT CODIGO_BANCO FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID"},
                        {{"ID", numeroDe(*Edit_Especie)}});
    if (especie->isEmpty()) return falha(nullptr, "Espécie de Cobrança não cadastrada!");
    const Value banco = especie->fieldValue("CODIGO_BANCO");
    if (banco.isNull()) return falha(nullptr, "Banco não informado na Epécie de Cobrança!");
    if (rtl::trim(EdtEmpresaLocal->text()).empty())
        return falha(nullptr, "Informe a Empresa Local!", ui::MsgType::Information);
    const Value local = numeroDe(*EdtEmpresaLocal);
    // An account qualifies if it is of the species' bank and belongs either to the local company
    // itself or to a company that has it as a branch in KALDO_FIS.FILIAL. The same text serves the
    // lookup and the check, so both accept the same accounts.
    const std::string candidatas =
        "SELECT C.NUMERO_CONTA \"Número\", C.NOME \"Descrição\", C.CODIGO_BANCO \"Banco\", B.NOME \"Nome Banco\","
        " A.CODIGO_AGENCIA \"Agência\", A.NOME \"Nome Agência\", C.SEQUENCIAL_CONTA_CORRENTE \"Chave\""
        " FROM KALDO_FIN.CONTA_CORRENTE C"
        " JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
        " JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO"
        " WHERE C.CODIGO_BANCO = :BANCO AND (C.CODIGO_EMPRESA = :LOCAL OR C.CODIGO_EMPRESA IN"
        " (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :LOCAL))";
    // Returns the key from column 7 of the lookup, or 0 when it is cancelled or not available. In
    // the query below key 0 means any key.
    auto escolhe = [&]() -> double {
        if (!F_PesquisaGlobal2) return 0;
        F_PesquisaGlobal2->Valores = {{"BANCO", banco}, {"LOCAL", local}};
        const Value v = F_PesquisaGlobal2->Open(candidatas + " ORDER BY C.CODIGO_BANCO, C.NUMERO_CONTA", 7, 1, 1, pgWordSearch);
        return numero(v);
    };
    const bool lookup = pesquisa && b_pesquisaContaCorrente->enabled();
    double chave = lookup ? escolhe() : 0;
    const std::string numeroConta = rtl::trim(EdtContaCorrente->text());
    if (numeroConta.empty() && !lookup)
        return falha(EdtContaCorrente, "Conta Corrente não Informada!\rPreenchimento obrigatório para Instruções de "
                                       "alteração de Espécie de Cobrança.");
    // With a typed number, :QUALQUER is 0 and the number must match. After a lookup it is 1, so
    // the number left in the edit is ignored and the chosen key decides. If the lookup was
    // cancelled, both limits are off and all accounts of that bank and company qualify.
    auto q = abre({candidatas,
                   " AND (C.NUMERO_CONTA = :NUMERO OR :QUALQUER = 1) AND (C.SEQUENCIAL_CONTA_CORRENTE = :CHAVE OR :CHAVE = 0)",
                   " ORDER BY C.CODIGO_BANCO, C.NUMERO_CONTA"},
                  {{"BANCO", banco},
                   {"LOCAL", local},
                   {"NUMERO", Value(numeroConta)},
                   {"QUALQUER", Value(lookup ? 1 : 0)},
                   {"CHAVE", Value(chave)}});
    if (q->isEmpty()) {
        for (ui::Label* l : {lblDescricaoConta, lblBanco, lblAgencia}) l->setCaption("");
        return falha(EdtContaCorrente, "Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!");
    }
    // A single match is taken directly. Several, such as one number used in two agencies, let the
    // user choose, and cancelling that gives 0, which loads no account and makes the method return
    // false below.
    chave = q->recordCount() == 1 ? numero(q->fieldValue("Chave")) : escolhe();
    contaCorrenteSelecionada->carregaDados(chave);
    if (contaCorrenteSelecionada->getSequencialContaCorrente() <= 0) return false;
    const TContaCorrente& c = *contaCorrenteSelecionada;
    lblDescricaoConta->setCaption(c.descricaoConta);
    lblBanco->setCaption(rtl::floatToStr(c.codigoBanco) + " - " + c.nomeBanco);
    lblAgencia->setCaption(c.codigoAgencia + " - " + c.nomeAgencia);
    // With several matches the current row of q need not be the one the user chose, so the number
    // comes from the loaded account instead.
    EdtContaCorrente->setText(q->recordCount() == 1 ? q->fieldByName("Número").asString() : rtl::floatToStr(c.numeroConta));
    return true;
}

// ---------------------------------------------------------------------------------------
// Title search

std::string TF_Instrucao_Titulo::baseTitulos() const {
    // The period is tested first and would win over the closed load lists; CheckBox1Click and
    // CheckBox2Click each clear the other box, so normally one of them at most is set. The species
    // filter applies only together with the closed lists.
    if (CheckBox1->checked())
        return sql_anterior_titulo + (RadioGroup1->itemIndex() == 1
                                          ? "\n AND T.DATA_EMISSAO BETWEEN :data_inicial AND :data_final"
                                          : "\n AND T.DATA_VENCIMENTO BETWEEN :data_inicial AND :data_final");
    if (CheckBox2->checked())
        return std::string(kSqlPastasFechadas) + (CheckBox3->checked() ? "\n AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE" : "");
    return sql_anterior_titulo;
}

// The base wrapped with its markers; with the condition of the search when asked.
std::string TF_Instrucao_Titulo::envolve(const std::string& base, bool comCondicao) {
    // The base becomes a subquery so that a condition can name its column aliases, which Oracle
    // does not allow in the WHERE of the same SELECT. The markers follow it, each on its own line.
    std::string t = "SELECT * FROM (\n" + base + "\n)\n" + kMarcaWhere + "\n" + kMarcaOrderBy;
    if (!comCondicao) return t;
    const int coluna = ComboBox1->itemIndex();
    // Without a chosen column no condition is added and valorPesquisa_ keeps its former value,
    // which is why the callers clear it before calling this.
    if (coluna < 0) return t;
    std::string texto = rtl::trim(Word_Search->text());
    // Only the searched text changes case, not the column: with capitals chosen, "silva" is
    // searched as "SILVA". The third option searches the text as typed.
    if (RadioMaiuscula->checked()) texto = rtl::upper(texto);
    else if (RadioMinuscula->checked()) texto = rtl::lower(texto);
    const receber::Predicado p = receber::predicadoPesquisa(ComboBox2->text(), texto);
    valorPesquisa_ = p.valor;
    // The column name is put in quotes because aliases such as "Data Emissão" hold blanks, accents
    // and small letters. It comes from the list of the query's fields, while the typed value is
    // kept apart for the PESQUISA parameter.
    const std::string condicao = "WHERE \"" + ComboBox1->items().at(size_t(coluna)) + "\" " + p.condicao;
    // rfind takes the last marker, the one added above, even if the base should ever hold the same
    // text itself.
    const size_t w = t.rfind(kMarcaWhere);
    const size_t o = t.rfind(kMarcaOrderBy);
    return t.substr(0, w) + kMarcaWhere + "\n" + condicao + "\n" + t.substr(o);
}

std::string TF_Instrucao_Titulo::exclusaoPendentes() const {
    // With nothing pending the result is empty and the callers add no clause, since "in ()" is not
    // valid SQL.
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty()) return {};
    std::string chaves;
    // Record numbers start at 1. For pending titles 101 and 102 the result is WHERE "Chave" not In
    // (101, 102). The loop moves the pending list and leaves it on its last row.
    for (int i = 0; i < Q_Instrucao->recordCount(); ++i) {
        Q_Instrucao->setRecNo(i + 1);
        chaves += (chaves.empty() ? "" : ", ") +
                  std::to_string(static_cast<long long>(Q_Instrucao->fieldByName("SEQUENCIAL_TITULO_RECEBER").asFloat()));
    }
    return "WHERE \"Chave\" not In (" + chaves + ")";
}

void TF_Instrucao_Titulo::ligaParametros(data::Query& q) {
    // A parameter is bound only if the current SQL has it, so this one method serves all variants
    // of the query, with or without period, species and search value.
    auto liga = [&](const char* nome, const Value& v) {
        if (auto* p = q.params().find(nome)) p->setValue(v);
    };
    liga("empresa", DBLookupComboBox1->keyValue().isNull() ? Value(0) : DBLookupComboBox1->keyValue());
    // The local company filters only while the account panel is visible and the edit is filled.
    // Otherwise 0 goes in, which the queries read as any local company.
    liga("codigo_empresa_local", pnlContaCorrente->visible() && !rtl::trim(EdtEmpresaLocal->text()).empty()
                                     ? numeroDe(*EdtEmpresaLocal)
                                     : Value(0));
    if (CheckBox1->checked()) {
        liga("data_inicial", Value(DateEdit1->dateOr()));
        liga("data_final", Value(DateEdit2->dateOr()));
    }
    if (CheckBox3->checked()) liga("CODIGO_ESPECIE", Value(rtl::trim(edEspecie->text())));
    liga("PESQUISA", Value(valorPesquisa_));
}

void TF_Instrucao_Titulo::abreTitulos() {
    // Parameters are bound after the SQL text is set and before opening, because each new text can
    // bring other parameters.
    ligaParametros(*Q_Titulo);
    Q_Titulo->open();
}

void TF_Instrucao_Titulo::B_PesquisaClick() {
    if (devolucao) return;
    // If no column is chosen, envolve does not set the search value, so it is cleared here rather
    // than left over from the last search.
    valorPesquisa_.clear();
    sql_apos_pesquisa = envolve(baseTitulos(), true);
    Montar_SQL_Titulo();
}

void TF_Instrucao_Titulo::Montar_SQL_Titulo() {
    if (devolucao) return;
    Q_Titulo->close();
    // The extra SELECT gives the exclusion a place for its own WHERE even when the search text
    // already ends in one. As the text is built anew each time, a sort made by OrdenaPorColuna is
    // lost here.
    Q_Titulo->sql.setText("SELECT * FROM ( \n" + sql_apos_pesquisa + "\n ) ");
    const std::string exclusao = exclusaoPendentes();
    if (!exclusao.empty()) Q_Titulo->sql.add(exclusao);
    abreTitulos();
}

void TF_Instrucao_Titulo::SpeedButton2Click() {
    if (devolucao) return;
    sql_apos_pesquisa.clear();
    const std::string base = baseTitulos();
    // Both markers are comments, so the WHERE after them is still the only one of that SELECT. The
    // list is limited to the keys stored in group 0 below, not to the search condition itself.
    sql_apos_pesquisa = envolve(base, false) + "\nWHERE \"Chave\" IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)";
    valorPesquisa_.clear();
    sql_apos_pesquisa2 = envolve(base, true);
    // Steps past the marker and its line break, so the copy starts at the condition and ends with
    // its line: just the WHERE line that envolve put in.
    const size_t w = sql_apos_pesquisa2.rfind(kMarcaWhere) + std::string(kMarcaWhere).size() + 1;
    filtro_pesquisar_incluir = sql_apos_pesquisa2.substr(w, sql_apos_pesquisa2.find('\n', w) - w);
    Q_Auxiliar->close();
    // The search runs in a query of its own, so its keys can be collected without moving the grid.
    // The pending titles are left out here as well.
    Q_Auxiliar->sql.setText("SELECT * FROM ( \n" + sql_apos_pesquisa2 + "\n ) ");
    const std::string exclusao = exclusaoPendentes();
    if (!exclusao.empty()) Q_Auxiliar->sql.add(exclusao);
    ligaParametros(*Q_Auxiliar);
    Q_Auxiliar->open();
    const bool achou = !Q_Auxiliar->isEmpty();
    for (Q_Auxiliar->first(); !Q_Auxiliar->eof(); Q_Auxiliar->next())
        U_KALDO::InsereClausulaIn(0, Q_Auxiliar->fieldValue("Chave"));
    Q_Auxiliar->close();
    // sql_apos_pesquisa has no search condition in this case, so the value used for Q_Auxiliar
    // must not stay behind for later bindings.
    valorPesquisa_.clear();
    Montar_SQL_Titulo();
    // With the selection cleared, b_adicionaClick takes its single-title path on the first row.
    // The second test is needed because Q_Titulo was opened by another query than the one that
    // found the keys.
    if (achou && !Q_Titulo->isEmpty()) {
        DBGrid1->view()->selectNone();
        Q_Titulo->first();
        b_adicionaClick();
    }
}

void TF_Instrucao_Titulo::b_selecionaClick() {
    if (!Q_Titulo->active()) return;
    DBGrid1->view()->selectAll();
    Q_Titulo->first();
}

void TF_Instrucao_Titulo::OrdenaPorColuna(const std::string& coluna) {
    if (!Q_Titulo->active()) return;
    std::string t = Q_Titulo->text();
    const size_t m = t.find(kMarcaOrdem);
    // The first sort wraps the query and adds the marker with the ORDER BY. A later one cuts the
    // text at the marker and adds only the new ORDER BY, so repeated clicks neither nest the query
    // deeper nor pile up sorts.
    t = m != std::string::npos ? t.substr(0, m) : "SELECT * FROM (\n" + t + "\n) X\n";
    const ui::Cursor antes = ui::cursor();
    ui::setCursor(ui::Cursor::HourGlass);
    try {
        // The handler below restores the cursor and passes the error on, so a query that fails to
        // open does not leave the hourglass showing.
        Q_Titulo->close();
        Q_Titulo->sql.setText(t + kMarcaOrdem + "\nORDER BY \"" + coluna + "\"");
        abreTitulos();
    } catch (...) {
        ui::setCursor(antes);
        throw;
    }
    ui::setCursor(antes);
}

// ---------------------------------------------------------------------------------------
// Filters

void TF_Instrucao_Titulo::CheckBox1Click() {
    const bool v = CheckBox1->checked();
    for (ui::Control* c : std::initializer_list<ui::Control*>{DateEdit1, DateEdit2, RadioGroup1}) c->setVisible(v);
    // Unticking only hides the fields. Returning here also means that clearing this box from
    // CheckBox2Click cannot in turn change CheckBox2.
    if (!v) return;
    const rtl::DateTime dia(std::floor(rtl::now().value));
    DateEdit1->setDate(dia);
    DateEdit2->setDate(dia);
    RadioGroup1->setItemIndex(0);
    if (CheckBox2->checked()) CheckBox2->setChecked(false);
}

void TF_Instrucao_Titulo::CheckBox2Click() {
    const bool v = CheckBox2->checked();
    for (ui::Control* c : std::initializer_list<ui::Control*>{CheckBox3, edEspecie, SpeedButton1, lbEspecie})
        c->setVisible(v);
    if (!v) return;
    CheckBox3->setChecked(false);
    // Called directly so that the species edit and its button are surely disabled, even if the box
    // was already clear and its state did not change.
    CheckBox3Click();
    if (CheckBox1->checked()) CheckBox1->setChecked(false);
}

void TF_Instrucao_Titulo::CheckBox3Click() {
    const bool v = CheckBox3->checked();
    edEspecie->setEnabled(v);
    SpeedButton1->setEnabled(v);
    edEspecie->setColor(v ? ui::clWhite : ui::clBtnFace);
    if (v && edEspecie->canFocus()) edEspecie->setFocus();
}

void TF_Instrucao_Titulo::SpeedButton1Click() {
    if (!F_PesquisaGlobal) return;
    F_PesquisaGlobal->Query->sql.setText(
        "SELECT DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" FROM KALDO_FIN.ESPECIE_TITULO ORDER BY DESCRICAO");
    // Column 2 of the query, the code, is what the lookup returns; the description in column 1 is
    // shown for the choice.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    edEspecie->setText(data::valueAsString(v));
    edEspecieExit();
}

void TF_Instrucao_Titulo::edEspecieExit() {
    // The description is only shown as help: an unknown code clears the label but stays in the
    // edit, and the search then simply finds no title with it.
    const Value d = U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", "",
                                          Value(rtl::trim(edEspecie->text())));
    lbEspecie->setCaption(d.isNull() ? std::string() : data::valueAsString(d));
}

// ---------------------------------------------------------------------------------------
// Pending list

void TF_Instrucao_Titulo::novoPendente(const Instrucao& i) {
    // Opens a new pending row and leaves it in insert state; the caller must post or cancel it.
    // The dialog's complement field is set up at the same time, since what may be entered there
    // depends on the instruction.
    Q_Instrucao->append();
    auto& dlg = *F_Instrucao_Titulo_Detalhe;
    // The mask is cleared first because the dialog is reused: a date mask from the previous
    // instruction would otherwise remain.
    dlg.DBEdit1->setEditMask("");
    // Only the value 1 asks for a complement. Type "D" gets a date mask, and type "V" a fixed "."
    // that the user cannot change. For any other value the field is filled with "." and disabled.
    if (i.complemento == 1) {
        dlg.DBEdit1->setEnabled(true);
        dlg.DBEdit1->setColor(ui::clWindow);
        dlg.DBEdit1->setReadOnly(false);
        if (i.tipoComplemento == "D") dlg.DBEdit1->setEditMask("99/99/0000");
        if (i.tipoComplemento == "V") {
            Q_Instrucao->fieldByName("COMPLEMENTO").setString(".");
            dlg.DBEdit1->setReadOnly(true);
        }
    } else {
        Q_Instrucao->fieldByName("COMPLEMENTO").setString(".");
        dlg.DBEdit1->setEnabled(false);
        dlg.DBEdit1->setColor(ui::clMenu);
    }
    // Done last, because in return mode the complement computed from the title's open amount,
    // value and rebate replaces the "." set above.
    if (devolucao)
        Q_Instrucao->fieldByName("COMPLEMENTO").setString(receber::complementoDevolucao(
            estadoDevolucao, numero(Q_Titulo->fieldValue("VALOR_ABERTO")), numero(Q_Titulo->fieldValue("Valor")),
            numero(Q_Titulo->fieldValue("ABATIMENTO"))));
}

void TF_Instrucao_Titulo::preenchePendente(const Value& dia, const Value& complemento, const Value& observacao) {
    // Copies the current title into the open pending row. A null complement or observation means
    // "leave what is there", which lets the single-title path keep what novoPendente set so that
    // the dialog can change it.
    data::MemTable& p = *Q_Instrucao;
    data::Query& t = *Q_Titulo;
    p.fieldByName("SEQUENCIAL_TITULO_RECEBER").setValue(t.fieldValue("Chave"));
    p.fieldByName("CODIGO_INSTRUCAO_COBRANCA").setValue(Value(rtl::strToFloatDef(rtl::trim(Edit_Instrucao->text()), 0)));
    p.fieldByName("DESCRICAO_INSTRUCAO").setString(Lb_Instrucao->caption());
    p.fieldByName("DATA").setValue(dia);
    // The species is stored only while its box is open and filled. Otherwise it is null, and
    // b_confirmarClick then skips the update of the title's fine and interest.
    p.fieldByName("ID_ESPECIE_COBRANCA").setValue(
        Edit_Especie->enabled() && !rtl::trim(Edit_Especie->text()).empty() ? Value(rtl::strToFloatDef(rtl::trim(Edit_Especie->text()), 0)) : Value());
    p.fieldByName("NUMERO_TITULO").setValue(t.fieldValue("Numero"));
    p.fieldByName("NUMERO_TITULO_BANCO").setValue(t.fieldValue("NUMERO_TITULO_BANCO"));
    p.fieldByName("DATA_VENCIMENTO").setValue(t.fieldValue("Vencimento"));
    p.fieldByName("VALOR").setValue(t.fieldValue("Valor"));
    p.fieldByName("FAVORECIDO").setValue(t.fieldValue("Favorecido"));
    p.fieldByName("SEQUENCIAL_CONTA_CORRENTE")
        .setValue(pnlContaCorrente->visible() ? Value(contaCorrenteSelecionada->getSequencialContaCorrente()) : Value());
    if (!complemento.isNull()) p.fieldByName("COMPLEMENTO").setValue(complemento);
    if (!observacao.isNull()) p.fieldByName("OBSERVACAO").setValue(observacao);
}

void TF_Instrucao_Titulo::atualizaTotal() {
    Label6->setCaption(rtl::formatFloat("0.00", valor_total));
    // Both buttons depend on posted rows, so this is called after the open row has been posted or
    // cancelled.
    const bool pendentes = Q_Instrucao->active() && !Q_Instrucao->isEmpty();
    b_remove->setEnabled(pendentes);
    b_confirmar->setEnabled(pendentes);
}

void TF_Instrucao_Titulo::b_adicionaClick() {
    if (!Q_Titulo->active() || Q_Titulo->isEmpty()) return;
    // The account is checked again at this point, since the species or the company may have
    // changed after it was chosen. Nothing has been appended yet, so leaving is free of
    // consequences.
    if (pnlContaCorrente->visible() && !ValidaContaInstrucao(false)) return;
    const Instrucao instrucao = leInstrucao(true);
    novoPendente(instrucao);
    // the species path only for an instruction that changes the species (the return's
    // species box is open for the proposal, whatever the instruction)
    const bool especie = Edit_Especie->enabled() && instrucao.trocaEspecie;
    const Value codigoEspecie(rtl::trim(Edit_Especie->text()));
    // The species path counts as accepted without a dialog, because its complement is the species
    // code and its observation is ".". In the other cases the dialog edits the open row and only
    // OK goes on.
    auto aceito = [&] { return especie || F_Instrucao_Titulo_Detalhe->showModal() == ui::Result_OK; };
    auto& view = *DBGrid1->view();
    try {
        // No marked row and one marked row are treated alike: the current title is used.
        if (view.selectedCount() < 2) {
            preenchePendente(hoje(), Value(), Value());
            if (especie) {
                Q_Instrucao->fieldByName("COMPLEMENTO").setValue(codigoEspecie);
                Q_Instrucao->fieldByName("OBSERVACAO").setString(".");
            }
            if (!aceito()) {
                Q_Instrucao->cancel();
                atualizaTotal();
                return;
            }
            Q_Instrucao->post();
            valor_total += numero(Q_Instrucao->fieldValue("VALOR"));
        } else {
            // One dialog serves all marked titles. It works on a row that holds no title yet; its
            // date, complement and observation are read out below and repeated for each title.
            Q_Instrucao->fieldByName("DATA").setValue(hoje());
            if (!aceito()) {
                Q_Instrucao->cancel();
                atualizaTotal();
                return;
            }
            const Value dia = Q_Instrucao->fieldValue("DATA");
            const Value complemento = especie ? codigoEspecie : Q_Instrucao->fieldValue("COMPLEMENTO");
            const Value observacao = especie ? Value(std::string(".")) : Q_Instrucao->fieldValue("OBSERVACAO");
            // The marks are copied before the loop starts, so moving through Q_Titulo cannot
            // disturb the list being walked.
            const std::vector<data::Bookmark> marcados = view.selectedBookmarks();
            Q_Titulo->disableControls();
            try {
                for (const auto& b : marcados) {
                    Q_Titulo->gotoBookmark(b);
                    // Each round fills the row already open, posts it and opens the next. Three
                    // marked titles thus give four appended rows, three posted and the last
                    // cancelled.
                    preenchePendente(dia, complemento, observacao);
                    Q_Instrucao->post();
                    // The total grows right after each post, so if a later title fails it still
                    // equals the sum of the rows already in the list; those rows stay pending.
                    valor_total += numero(Q_Instrucao->fieldValue("VALOR"));
                    novoPendente(instrucao);
                }
                Q_Instrucao->cancel();   // the last, empty row
            } catch (...) {
                // The state is tested because the error may come when no row is open, for instance
                // while moving to the next title. The controls are enabled again in this handler
                // too, or the grid would stay frozen.
                if (Q_Instrucao->state() == data::DatasetState::Insert) Q_Instrucao->cancel();
                Q_Titulo->enableControls();
                throw;
            }
            Q_Titulo->enableControls();
        }
    } catch (...) {
        if (Q_Instrucao->state() == data::DatasetState::Insert) Q_Instrucao->cancel();
        atualizaTotal();
        throw;
    }
    // Reopening the list takes the titles just added out of it, which keeps one title from being
    // added twice. In return mode the query is not rebuilt.
    if (!devolucao) Montar_SQL_Titulo();
    atualizaTotal();
}

// Only the current pending row goes: its title comes back to the list.
void TF_Instrucao_Titulo::b_removeClick() {
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty()) return;
    // The value must be taken off before the row is deleted, as afterwards the current row is
    // another one.
    valor_total -= numero(Q_Instrucao->fieldValue("VALOR"));
    Q_Instrucao->deleteRecord();
    if (!devolucao) Montar_SQL_Titulo();
    atualizaTotal();
}

void TF_Instrucao_Titulo::atualizaTitulo(const Value& chave, const Value& especie) {
    // Recalculates the fine and daily interest of a title whose species changes. It returns
    // without an update if the species is unknown or the title is not found among the unsettled
    // ones.
    auto e = abre({"/*PRG #4052*/ SELECT TIPO, CODIGO_BANCO, PERCENTUAL_MORA_DIARIA, MULTA FROM KALDO_FIN.ESPECIE_COBRANCA",
                   " WHERE ID_ESPECIE_COBRANCA = :ID"},
                  {{"ID", especie}});
    if (e->isEmpty()) return;
    auto t = abre({"/*PRG #4052*/ SELECT ORIGEM, CODIGO_BANCO, VALOR FROM KALDO_FIN.V_TITULO_RECEBER",
                   " WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE AND DATA_BAIXA IS NULL"},
                  {{"CHAVE", chave}});
    if (t->isEmpty()) return;
    const Value bancoEspecie = e->fieldValue("CODIGO_BANCO");
    const Value bancoTitulo = t->fieldValue("CODIGO_BANCO");
    // A bank that is null on either side does not count as the same bank, so such a title goes on
    // to the update.
    const bool mesmoBanco = !bancoEspecie.isNull() && !bancoTitulo.isNull() && numero(bancoEspecie) == numero(bancoTitulo);
    // The update is limited to titles of origin "D" moving to a species of type "CO" at another
    // bank; all others keep their fine and interest.
    if (t->fieldByName("ORIGEM").asString() != "D" || e->fieldByName("TIPO").asString() != "CO" || mesmoBanco) return;
    // The setting is compared in capitals, so its case does not matter. One that is missing or
    // cannot be read gives an empty text and so takes the second formula below.
    auto config = [](const char* nome) {
        try {
            const Value v = U_KALDO::ConfigValue(nome);
            return v.isNull() ? std::string() : rtl::upper(data::valueAsString(v));
        } catch (const std::exception&) {
            return std::string();
        }
    };
    const double valor = numero(t->fieldValue("VALOR"));
    const double percentualMora = numero(e->fieldValue("PERCENTUAL_MORA_DIARIA"));
    const double multa = numero(e->fieldValue("MULTA"));
    // For a value of 1000, a daily rate of 0.2 gives 0.2 with METODO_C and 1000 * 0.2 / 100 = 2
    // without it. For the fine the setting works the other way round: a rate of 2 gives 1000 * 2 /
    // 100 = 20 with METODO_C and 2 without it.
    const double mora = config("CALCULO_MORA") == "METODO_C" ? percentualMora : valor * percentualMora / 100;
    const double novaMulta = config("CALCULO_MULTA") == "METODO_C" ? valor * multa / 100 : multa;
    executa({"/*PRG #4052*/ UPDATE KALDO_FIN.TITULO_RECEBER SET MULTA = :MULTA, MORA_DIARIA = :MORA",
             " WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
            {{"MULTA", Value(novaMulta)}, {"MORA", Value(mora)}, {"CHAVE", chave}});
}

void TF_Instrucao_Titulo::b_confirmarClick() {
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty()) return;
    data::Database& db = data::Database::byName("Data_Base");
    // the return wizard's transaction, when it holds one, covers the inserts; else they are one of their own
    const bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    // Keys are gathered locally and reach gravadas_ only after the loop and the commit have
    // succeeded, so gravadas_ never lists instructions whose insert was undone by an error.
    std::vector<long long> gravadas;
    try {
        for (Q_Instrucao->first(); !Q_Instrucao->eof(); Q_Instrucao->next()) {
            const data::MemTable& p = *Q_Instrucao;
            const long long seq = U_KALDO::ProximoSequencial("kaldo_fin.sq_instrucao_titulo");
            const double conta = numero(p.fieldValue("SEQUENCIAL_CONTA_CORRENTE"));
            const Value titulo = p.fieldValue("SEQUENCIAL_TITULO_RECEBER");
            executa({"/*PRG #4052*/ INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER,",
                     " CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, OBSERVACAO,",
                     " SEQ_CONTA_CORRENTE, DATA_CRIACAO, USUARIO_CRIACAO)",
                     " VALUES (:SEQ, :CODIGO, :TITULO, :DATA, UID, :COMPLEMENTO, :OBSERVACAO, :CONTA, SYSDATE, USER)"},
                    {{"SEQ", Value(seq)},
                     {"CODIGO", p.fieldValue("CODIGO_INSTRUCAO_COBRANCA")},
                     {"TITULO", titulo},
                     {"DATA", Value(p.fieldByName("DATA").asDateTime())},
                     {"COMPLEMENTO", p.fieldValue("COMPLEMENTO")},
                     {"OBSERVACAO", p.fieldValue("OBSERVACAO")},
                     {"CONTA", conta > 0 ? Value(conta) : Value()}});
            // In return mode the instruction is tied to the return, the title is noted in group 5
            // and the key remembered for FormCloseQuery. The recalculation in atualizaTitulo
            // belongs to the normal mode only.
            if (devolucao) {
                executa({"BEGIN kaldo_ven.pkg_devolucao_pedido.relaciona_instrucao(:ID_DEVOLUCAO, :SEQ); END;"},
                        {{"ID_DEVOLUCAO", Value(estadoDevolucao.idDevolucao)}, {"SEQ", Value(seq)}});
                U_KALDO::InsereClausulaIn(5, titulo);
                gravadas.push_back(seq);
            } else if (!p.fieldByName("ID_ESPECIE_COBRANCA").isNull()) {
                atualizaTitulo(titulo, p.fieldValue("ID_ESPECIE_COBRANCA"));
            }
        }
        if (propria) db.commit();
    } catch (...) {
        // The test of inTransaction avoids a second rollback when the transaction has already
        // ended. The error goes on to the caller, and the pending rows remain for another try.
        if (propria && db.inTransaction()) db.rollback();
        throw;
    }
    gravadas_.insert(gravadas_.end(), gravadas.begin(), gravadas.end());
    valor_total = 0;
    // The list is emptied only now, after everything was stored, so a failure above costs the user
    // none of the pending rows.
    Q_Instrucao->close();
    Q_Instrucao->createTable();
    Atualiza_Dados();
    b_confirmar->setEnabled(false);
    b_remove->setEnabled(false);
    Label6->setCaption(rtl::formatFloat("0.00", valor_total));
    if (!devolucao) {
        if (Edit_Instrucao->canFocus()) Edit_Instrucao->setFocus();
    } else {
        Q_Titulo->close();
        // The condition is added to the end of the existing text, so in return mode the query must
        // end in a WHERE clause and call the title table T. It hides the titles noted in group 5
        // by the loop above.
        Q_Titulo->sql.add("AND T.SEQUENCIAL_TITULO_RECEBER NOT IN(SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5)");
        Q_Titulo->open();
        b_adiciona->setEnabled(!Q_Titulo->isEmpty());
    }
    if (propria) {
        ui::messageBox("Operação confirmada !", ".:: Informação ::.", ui::MsgType::Information);
        return;
    }
    // the return wizard's transaction holds the instructions until the wizard saves the return
    ui::BoxesInHeldTransaction assistente("a devolução grava as instruções ao gravar o assistente");
    ui::messageBox("Operação confirmada !", ".:: Informação ::.", ui::MsgType::Information);
}

void TF_Instrucao_Titulo::Atualiza_Dados() {
    // In return mode the instruction stays in place, so the remaining titles can be added without
    // choosing it again.
    if (!devolucao) {
        Edit_Instrucao->setText("");
        Lb_Instrucao->setCaption("< Nenhum >");
    }
    for (ui::Edit* e : {Edit_Especie, EdtEmpresaLocal, EdtContaCorrente}) e->setText("");
    Lb_Especie->setCaption("< Nenhum >");
    for (ui::Label* l : {lblDescricaoEmpresaLocal, lblDescricaoConta, lblBanco, lblAgencia}) l->setCaption("");
    contaCorrenteSelecionada->limpaDados();
    pnlContaCorrente->setVisible(false);
}

// In return mode: the instructions of a full return must add up to its discount.
void TF_Instrucao_Titulo::FormCloseQuery(bool& podeFechar) {
    // The check applies only to returns that receber::conferePorTotal selects. In every other case
    // podeFechar is left as it came.
    if (!devolucao || !receber::conferePorTotal(estadoDevolucao)) return;
    const Value integral = Q_Parametros->active() ? Q_Parametros->fieldValue("CODIGO_INSTRUCAO_INTEGRAL") : Value();
    // Looks at the stored instructions of all titles of the order, including ones written before
    // this window was opened. If the parameter is null the comparison matches no row, and the sum
    // is 0.
    auto q = abre({"/*PRG #4052*/ SELECT I.COMPLEMENTO FROM KALDO_FIN.INSTRUCAO_TITULO I",
                   " WHERE I.CODIGO_INSTRUCAO_COBRANCA = :CODIGO AND I.SEQUENCIAL_TITULO_RECEBER IN",
                   "  (SELECT R.SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
                   "    WHERE R.SEQUENCIAL_PEDIDO = :PEDIDO)"},
                  {{"CODIGO", integral}, {"PEDIDO", Value(estadoDevolucao.sequencialPedido)}});
    double soma = 0;
    for (q->first(); !q->eof(); q->next()) soma += complementoNumero(q->fieldByName("COMPLEMENTO").asString());
    const double total = estadoDevolucao.totalDesconto;
    // Half a cent of tolerance absorbs rounding of the floating-point sum: 100.004 against 100.00
    // passes, 100.01 does not.
    if (std::abs(soma - total) < 0.005) return;
    const auto r = ui::messageBox("Valor da Instrução (R$ " + rtl::formatFloat("###,###,##0.00", soma) +
                                      ") não confere com o Valor Total da Devolução (R$ " +
                                      rtl::formatFloat("###,###,##0.00", total) + "). Deseja Continuar!",
                                  ".:: Informação ::.", ui::MsgType::Information, ui::Buttons_YesNo);
    // Yes closes the window in spite of the difference. Any other answer removes the instructions
    // this window stored and keeps it open.
    if (r == ui::Result_Yes) return;
    // only what this window wrote goes; older instructions of the order's titles stay (stored at once)
    U_KALDO::detail::semTransacao([this] {
    for (long long seq : gravadas_) {
        executa({"DELETE FROM KALDO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQ"},
                {{"SEQ", Value(seq)}});
        // The instruction must still exist here, because its title is looked up through it to
        // clear group 5. It is therefore deleted last, after the row that ties it to the return.
        executa({"DELETE FROM KALDO.CLAUSULA_IN WHERE CHAVE = 5 AND NUMERO IN (SELECT SEQUENCIAL_TITULO_RECEBER",
                 " FROM KALDO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQ)"},
                {{"SEQ", Value(seq)}});
        executa({"DELETE FROM KALDO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQ"}, {{"SEQ", Value(seq)}});
    }
    });
    gravadas_.clear();
    // With their keys gone from group 5, the titles can appear in the list again and get a new
    // instruction.
    if (Q_Titulo->active()) Q_Titulo->refresh();
    podeFechar = false;
}

// ---------------------------------------------------------------------------------------
TF_Instrucao_Titulo_Detalhe::TF_Instrucao_Titulo_Detalhe(ui::Component* owner, TF_Instrucao_Titulo& janela)
    : TFilter(owner), janela_(janela) {
    setName("F_Instrucao_Titulo_Detalhe");
    setCaption("Detalhes Instrução");
    ui::Panel* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Data");
    DBDateEdit1 = create<ui::DbDateEdit>("DBDateEdit1", p);
    create<ui::Label>("Label2", p, "Complemento");
    DBEdit1 = create<ui::DbEdit>("DBEdit1", p);
    create<ui::Label>("Label3", p, "Observação");
    DBMemo1 = create<ui::DbMemo>("DBMemo1", p);
    DBMemo1->setMaxLength(1024);
    // The editors write straight into the main window's pending row, so the dialog needs no
    // copying back. Cancelling is handled by b_adicionaClick, which cancels the open row.
    for (auto [c, campo] : std::initializer_list<std::pair<ui::DataAware*, const char*>>{
             {DBDateEdit1, "DATA"}, {DBEdit1, "COMPLEMENTO"}, {DBMemo1, "OBSERVACAO"}}) {
        c->setDataSource(janela_.DS_Instrucao);
        c->setDataField(campo);
    }
    Q_Instrucao = create<data::Query>("Q_Instrucao", "Data_Base");
    // Only the type is needed for the checks in B_OKClick. It is read afresh for the code in the
    // edit, so the dialog does not depend on what novoPendente was given.
    Q_Instrucao->sql = {"/*PRG #4052*/ SELECT TIPO_COMPLEMENTO FROM KALDO_FIN.INSTRUCAO_COBRANCA",
                        " WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO"};
    PopupMenu1 = create<ui::Menu>("PopupMenu1");
    Ok1 = PopupMenu1->addItem("Ok1", "&OK", ui::textToShortCut("Ins"));
    Cancela1 = PopupMenu1->addItem("Cancela1", "&Cancela", ui::textToShortCut("Esc"));
    setPopupMenu(PopupMenu1);
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    Ok1->onClick = [this] {
        if (B_OK->enabled()) B_OK->click();
    };
    Cancela1->onClick = [this] {
        if (B_Cancela->enabled()) B_Cancela->click();
    };
    onShow = [this] { FormShow(); };
    created();
}

void TF_Instrucao_Titulo_Detalhe::FormShow() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    data::Dataset& p = *janela_.Q_Instrucao;
    // Fields can be written only while the row is being inserted or edited. The server's date
    // replaces the one set by b_adicionaClick, and since the date editor is disabled below, the
    // user cannot change it.
    if (p.state() == data::DatasetState::Insert || p.state() == data::DatasetState::Edit)
        p.fieldByName("DATA").setValue(Value(U_KALDO::ServerDateTime().dateOnly()));
    DBDateEdit1->setEnabled(false);
}

void TF_Instrucao_Titulo_Detalhe::B_OKClick() {
    Q_Instrucao->close();
    Q_Instrucao->paramByName("CODIGO").setValue(numeroDe(*janela_.Edit_Instrucao));
    Q_Instrucao->open();
    const std::string tipo = Q_Instrucao->isEmpty() ? std::string() : Q_Instrucao->fieldByName("TIPO_COMPLEMENTO").asString();
    const std::string texto = DBEdit1->text();
    if (tipo == "N") {
        // strToFloat raises a conversion error for a text that is no number, which also keeps the
        // dialog open because no result is set. Zero is accepted.
        if (rtl::strToFloat(rtl::trim(texto)) < 0) {
            ui::messageBox("Não são permitidos valores negativos!", ".:: Erro ::.", ui::MsgType::Error);
            if (DBEdit1->canFocus()) DBEdit1->setFocus();
            return;
        }
    } else if (tipo == "D") {
        // the database judges the date; the text goes as a bound value
        bool valida = true;
        try {
            // A text such as "31/02" with any year makes TO_DATE raise, and the handler turns any
            // database error into "not valid".
            U_KALDO::detail::valor({"SELECT TO_DATE(:DATA, 'DD/MM/YYYY') FROM DUAL"}, {{"DATA", Value(texto)}});
        } catch (const std::exception&) {
            valida = false;
        }
        if (!valida) {
            ui::messageBox("Data inválida. Por favor, verifique!", ".:: Erro ::.", ui::MsgType::Error);
            if (DBEdit1->canFocus()) DBEdit1->setFocus();
            return;
        }
    }
    // For several titles b_adicionaClick reads the complement from the field as soon as the dialog
    // closes and copies it to each of them, so the text is written there explicitly.
    if (janela_.DBGrid1->view()->selectedCount() > 1) janela_.Q_Instrucao->fieldByName("COMPLEMENTO").setString(texto);
    // Reached only when the checks have passed; each failed check returns before this and leaves
    // the dialog open for a correction.
    setModalResult(ui::Result_OK);
}

void TF_Instrucao_Titulo_Detalhe::B_CancelaClick() { setModalResult(ui::Result_Cancel); }
