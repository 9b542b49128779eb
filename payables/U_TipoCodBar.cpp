/*
 * Maintains the barcode types of a bank and, for each type, the ordered list of fields that make
 * up its layout. The type form owns the layout query and lends it to the field form, which edits
 * the row that is current in the grid. After an add or a change the type form reloads the layout
 * and returns to the row it was on. The copy form works apart from both: it duplicates a type with
 * its layout for another bank through SQL, within one transaction. Field names are accepted only
 * if they are columns of TITULO_PAGAR_MODALIDADE, which is checked against the Oracle catalogue.
 */
#include "payables/U_TipoCodBar.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/DetalheComum.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using pagar::detalhe::liga;

namespace pagar {

// Tells whether the bank has a default type other than the given one. If type 5 is the bank's only
// default, asking with 5 gives false and asking with null gives true. The NVL is what makes null
// work: a comparison with NULL would match no row and hide an existing default. The leading
// "--PRG#" text is an SQL line comment and has to stay a separate entry, or it would swallow the
// statement.
bool ExisteTipoCodBarPadrao(const Value& banco, const Value& tipo) {
    return !U_KALDO::detail::valor({"--PRG# 3467", "SELECT 1 FROM KALDO_FIN.TIPO_CODBAR WHERE CODIGO_BARRA_PADRAO = 1",
                                    "   AND CODIGO_BANCO = :banco AND ID_TIPO_CODBAR <> NVL(:tipo, -1)"},
                                   {{"banco", banco}, {"tipo", tipo}})
                .isNull();
}

// A name is valid when it is a column of the table as the catalogue spells it. The comparison is
// case-sensitive and Oracle stores unquoted names in upper case, so a lower-case name fails.
// ALL_TAB_COLUMNS lists only tables the connected user can access, so a missing grant makes valid
// names fail too.
bool CampoModalidadeValido(const std::string& nome) {
    return !U_KALDO::detail::valor({"--PRG# 3467", "SELECT 1 FROM ALL_TAB_COLUMNS WHERE OWNER = 'KALDO_FIN'",
                                    "   AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE' AND COLUMN_NAME = :campo"},
                                   {{"campo", Value(nome)}})
                .isNull();
}

} // namespace pagar

// Type ----------------------------------------------------------------------------------

TF_TipoCodBar::TF_TipoCodBar(ui::Component* owner, data::Query& lista) : TF_DetailGrid2(owner), lista_(lista) {
    setName("F_TipoCodBar");
    setCaption("Tipo de CodBar");
    auto* ds = create<data::DataSource>("DS_TipoCodBar", &lista);
    auto* topo = create<ui::Panel>("Panel1", this);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("Label1", topo, "Código");
    liga(create<ui::DbEdit>("DBEdit1", topo), ds, "ID_TIPO_CODBAR")->setReadOnly(true);
    create<ui::Label>("Label2", topo, "Descrição");
    DBEdit2 = liga(create<ui::DbEdit>("DBEdit2", topo), ds, "DESCRICAO");
    auto* padrao = liga(create<ui::DbCheckBox>("DBCheckBox1", topo), ds, "CODIGO_BARRA_PADRAO");
    padrao->setCaption("Padrão");
    // Stored as 1 or 0; ExisteTipoCodBarPadrao searches for the 1.
    padrao->valueChecked = "1";
    padrao->valueUnchecked = "0";
    auto* botoes = create<ui::Panel>("Panel2", this);
    botoes->setAlign(ui::Align::Top);
    B_Adiciona = create<ui::Button>("B_Adiciona", botoes, "Adiciona");
    B_Modifica = create<ui::Button>("B_Modifica", botoes, "Modifica");
    B_Exclui = create<ui::Button>("B_Exclui", botoes, "Exclui");
    Q_ConfigBoleto = create<data::Query>("Q_ConfigBoleto", "Data_Base");
    Q_ConfigBoleto->sql = {"--PRG# 3467", "SELECT SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM, NOME_CAMPO,",
                           "       DESCRICAO, POSICAO, TAMANHO, DESCRICAO_TIPO FROM Kaldo_Fin.v_Config_Boleto",
                           " WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR ORDER BY TIPO, ORDEM"};
    // Posted rows are held in the client until they are applied. The query reads a view, so the
    // writes go through the statements below, which address the CONFIG_BOLETO table.
    Q_ConfigBoleto->setCachedUpdates(true);
    Upd_ConfigBoleto = create<data::UpdateSql>("Upd_ConfigBoleto");
    Upd_ConfigBoleto->insertSql = {"--PRG# 3467",
                                   "INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO,",
                                   "  ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) VALUES (:SEQUENCIAL_CONFIG_BOLETO,",
                                   "  :ID_TIPO_CODBAR, :CODIGO_BANCO, :TIPO, :ORDEM, :NOME_CAMPO, :DESCRICAO, :POSICAO, :TAMANHO)"};
    // Leaves the type and the bank out: a line stays with the type it was created for. The OLD_
    // parameter carries the key as it was read.
    Upd_ConfigBoleto->modifySql = {"--PRG# 3467",
                                   "UPDATE KALDO_FIN.CONFIG_BOLETO SET TIPO = :TIPO, ORDEM = :ORDEM, NOME_CAMPO = :NOME_CAMPO,",
                                   "  DESCRICAO = :DESCRICAO, POSICAO = :POSICAO, TAMANHO = :TAMANHO",
                                   " WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO"};
    Upd_ConfigBoleto->deleteSql = {"--PRG# 3467", "DELETE FROM KALDO_FIN.CONFIG_BOLETO",
                                   " WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO"};
    Q_ConfigBoleto->setUpdateObject(Upd_ConfigBoleto);
    // Gives a new line its key, its parent type and a place at the end. TIPO starts at 0, so the
    // order is counted among the lines of that kind: with 1, 2 and 3 in the table the new line
    // gets 4, and with none the NVL yields 1. The maximum comes from the table, so lines still
    // held in the client are not counted.
    Q_ConfigBoleto->afterInsert = [this](data::Dataset& q) {
        q.fieldByName("SEQUENCIAL_CONFIG_BOLETO").setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_CONFIG_BOLETO"));
        q.fieldByName("ID_TIPO_CODBAR").setValue(lista_.fieldByName("ID_TIPO_CODBAR").value());
        q.fieldByName("TIPO").setInteger(0);
        Value ordem = U_KALDO::detail::valor(
            {"--PRG# 3467", "SELECT NVL(MAX(ORDEM), 0) + 1 FROM KALDO_FIN.CONFIG_BOLETO",
             " WHERE ID_TIPO_CODBAR = :tipo AND TIPO = 0"},
            {{"tipo", lista_.fieldByName("ID_TIPO_CODBAR").value()}});
        q.fieldByName("ORDEM").setValue(ordem);
    };
    // This is the check that actually blocks: Abort stops the post. CampoExit shows the same
    // message but lets the user move on.
    Q_ConfigBoleto->beforePost = [](data::Dataset& q) {
        if (!pagar::CampoModalidadeValido(q.fieldByName("NOME_CAMPO").asString())) {
            ui::messageDlg("Nome de Campo Inválido!", ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
    };
    DS_ConfigBoleto = create<data::DataSource>("DS_ConfigBoleto", Q_ConfigBoleto);
    auto* grade = create<ui::Grid>("cxGridConfigBoleto", this);
    grade->setAlign(ui::Align::Client);
    grade->setDataSource(DS_ConfigBoleto);
    grade->view()->readOnly = true;
    // DESCRICAO_TIPO has to stay first, because column 0 is the one the grid is grouped by further
    // down.
    for (auto [c, t] : std::initializer_list<std::pair<const char*, const char*>>{{"DESCRICAO_TIPO", "Tipo"},
                                                                                 {"ORDEM", "Ordem"},
                                                                                 {"NOME_CAMPO", "Campo"},
                                                                                 {"DESCRICAO", "Descrição Campo"},
                                                                                 {"POSICAO", "Posição"},
                                                                                 {"TAMANHO", "Tamanho"}})
        grade->addColumn(c, t);
    // grouped by the kind of code, every group open
    grade->view()->column(0)->setGroupIndex(0);
    // Set as a handler because ReabreLeiaute closes and reopens the query, and the groups have to
    // be expanded after each load.
    Q_ConfigBoleto->afterOpen = [grade](data::Dataset& q) {
        if (!q.isEmpty()) grade->view()->fullExpand();
    };
    // Shares the query with the grid, so the row edited there is the grid's current row.
    F_Config_Boleto = new TF_Config_Boleto(this, *Q_ConfigBoleto);
    // One handler serves the three buttons; the pointer is captured by value so that the method
    // can tell which was pressed.
    for (ui::Button* b : {B_Adiciona, B_Modifica, B_Exclui}) b->onClick = [this, b] { ChamaCadastroConfigBoleto(b); };
    onShow = [this] { FormShow(); };
}

void TF_TipoCodBar::FormShow() {
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow();
    // Loads the layout at each show, since the current row of the list may be a different type by
    // then.
    ReabreLeiaute();
}

// The parameter is set between close and open because it takes effect when the query is opened.
// The grid's position is lost, which ChamaCadastroConfigBoleto makes up for.
void TF_TipoCodBar::ReabreLeiaute() {
    Q_ConfigBoleto->close();
    Q_ConfigBoleto->paramByName("ID_TIPO_CODBAR").setValue(lista_.fieldByName("ID_TIPO_CODBAR").value());
    Q_ConfigBoleto->open();
}

// Deleting works on the current line and returns without a reload. Adding and changing both deal
// with a pending edit of the type first, open the field form, then reload the layout and restore
// the position.
void TF_TipoCodBar::ChamaCadastroConfigBoleto(ui::Button* botao) {
    bool editando = lista_.state() == data::DatasetState::Edit || lista_.state() == data::DatasetState::Insert;
    if (botao == B_Exclui) {
        if (Q_ConfigBoleto->isEmpty()) return;
        F_Config_Boleto->ExcluiRegistro(*Q_ConfigBoleto);
        // Moves a type that was only being viewed into Edit; one already in Edit or Insert stays
        // as it is.
        if (lista_.state() == data::DatasetState::Browse) lista_.edit();
        return;
    }
    // Grava runs before a field line is added or changed, so a new type is dealt with before lines
    // refer to its key. The type then goes back to Edit, the state the user was working in.
    if (editando) {
        Grava();
        lista_.edit();
    }
    // Taken before the field form opens, so after an add the grid returns to the line that was
    // current before and not to the new one. It is null for an empty layout, which skips the
    // locate.
    Value atual = Q_ConfigBoleto->isEmpty() ? Value() : Q_ConfigBoleto->fieldByName("SEQUENCIAL_CONFIG_BOLETO").value();
    if (botao == B_Adiciona) F_Config_Boleto->NovoRegistro(*Q_ConfigBoleto);
    else if (!Q_ConfigBoleto->isEmpty()) F_Config_Boleto->AlteraRegistro(*Q_ConfigBoleto);
    ReabreLeiaute();
    if (!atual.isNull()) Q_ConfigBoleto->locate("SEQUENCIAL_CONFIG_BOLETO", atual);
}

// Field ---------------------------------------------------------------------------------

TF_Config_Boleto::TF_Config_Boleto(ui::Component* owner, data::Query& campos) : TF_DetailGrid2(owner), campos_(campos) {
    setName("F_Config_Boleto");
    setCaption("Detalhes Pagamento Eletrônico");
    auto* ds = create<data::DataSource>("DS_Campo", &campos);
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Ordem");
    liga(create<ui::DbEdit>("DBEdit1", p), ds, "ORDEM");
    create<ui::Label>("Label2", p, "Campo");
    edtCampo = liga(create<ui::DbEdit>("edtCampo", p), ds, "NOME_CAMPO");
    // Upper case is needed for the match in CampoModalidadeValido.
    edtCampo->setCharCase(ui::CharCase::Upper);
    btnPesquisaCampo = create<ui::Button>("btnPesquisaCampo", p, "...");
    btnPesquisaCampo->setKind(ui::ButtonKind::Speed);
    btnPesquisaCampo->setHint("Pesquisa Proprietário");
    create<ui::Label>("Label3", p, "Descrição");
    liga(create<ui::DbEdit>("DBEdit3", p), ds, "DESCRICAO");
    create<ui::Label>("Label4", p, "Posição");
    liga(create<ui::DbEdit>("DBEdit4", p), ds, "POSICAO");
    create<ui::Label>("Label5", p, "Tamanho");
    liga(create<ui::DbEdit>("DBEdit5", p), ds, "TAMANHO");
    auto* tipo = liga(create<ui::DbRadioGroup>("rgTipo", p), ds, "TIPO");
    tipo->setCaption(" Tipo ");
    tipo->setItems({"Código Barra", "Linha Digitável"});
    // Paired by position with the captions: "Código Barra" stores 0, the kind a new line starts
    // with, and "Linha Digitável" stores 1.
    tipo->values = {"0", "1"};
    edtCampo->onExit = [this] { CampoExit(); };
    edtCampo->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        btnPesquisaCampo->click();
    };
    btnPesquisaCampo->onClick = [this] { PesquisaCampoClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Config_Boleto::FormShow() {
    FirstTabField = edtCampo;
    TF_DetailGrid2::FormShow();
}

// Checks the field name when the edit is left. A blank name passes quietly here and an unknown one
// only brings a message, since the refusal happens in the query's beforePost.
void TF_Config_Boleto::CampoExit() {
    std::string nome = campos_.fieldByName("NOME_CAMPO").asString();
    if (nome.empty()) return;
    if (!pagar::CampoModalidadeValido(nome)) {
        ui::messageDlg("Nome de Campo Inválido!", ui::MsgType::Error, ui::Buttons_OK);
        return;
    }
    // Offers the name as the description, but only on a new line whose description is still blank,
    // so text already entered is kept.
    if (campos_.state() == data::DatasetState::Insert && rtl::trim(campos_.fieldByName("DESCRICAO").asString()).empty())
        campos_.fieldByName("DESCRICAO").setString(nome);
}

// Lists the same columns that CampoModalidadeValido accepts, so a name picked here passes the
// check.
void TF_Config_Boleto::PesquisaCampoClick() {
    std::vector<std::string> sql{"--PRG# 3467", "SELECT COLUMN_NAME \"Nome do Campo\" FROM ALL_TAB_COLUMNS",
                                 " WHERE OWNER = 'KALDO_FIN' AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE'"};
    PesquisaGlobal().Query->sql = sql;
    PesquisaGlobal().ResultField = 1;
    // PesquisaGlobal is shared between searches, so this is set each time. It is false because
    // this SQL has no :WordSearch parameter, unlike the bank search.
    PesquisaGlobal().WordSearch = false;
    Value v = PesquisaGlobal().Open();
    if (v.isNull()) return;
    // A line that is only being viewed must enter Edit before its field can be assigned.
    if (campos_.state() != data::DatasetState::Insert && campos_.state() != data::DatasetState::Edit) campos_.edit();
    campos_.fieldByName("NOME_CAMPO").setValue(v);
    // Called directly because assigning the field does not fire the edit's onExit.
    CampoExit();
}

// Copy ----------------------------------------------------------------------------------

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(ui::Component* owner, long long codigoBancoOrigem,
                                               long long idTipoCodBarOrigem, const std::string& bancoOrigem,
                                               const std::string& tipoOrigem)
    : TFilter(owner), codigoBancoOrigem_(codigoBancoOrigem), idTipoCodBarOrigem_(idTipoCodBarOrigem) {
    setName("F_Copia_Config_Boleto");
    setCaption("Copiar Configuração do Boleto de um Banco para Outro");
    auto* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    // The source names are passed in for display only; the copy itself goes by
    // idTipoCodBarOrigem_.
    create<ui::Label>("lblBancoOrigem", p, "Banco Origem: " + bancoOrigem);
    create<ui::Label>("lblTipoOrigem", p, "Tipo de CodBar: " + tipoOrigem);
    create<ui::Label>("lblBancoDestino", p, "Banco Destino");
    edtBancoDestino = create<ui::Edit>("edtBancoDestino", p);
    edtBancoDestino->setNumbersOnly(true);
    btnPesquisaBanco = create<ui::Button>("btnPesquisaBanco", p, "...");
    btnPesquisaBanco->setKind(ui::ButtonKind::Speed);
    lblNomeBancoDestino = create<ui::Label>("lblNomeBancoDestino", p, "");
    edtBancoDestino->onExit = [this] { BancoExit(); };
    edtBancoDestino->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        btnPesquisaBanco->click();
    };
    btnPesquisaBanco->onClick = [this] { PesquisaBancoClick(); };
    B_OK->onClick = [this] { OKClick(); };
}

// Text that is not a number counts as 0, and 0 clears the name instead of querying for it.
void TF_Copia_Config_Boleto::BancoExit() {
    long long banco = rtl::strToInt64Def(rtl::trim(edtBancoDestino->text()), 0);
    lblNomeBancoDestino->setCaption(banco == 0 ? "" : data::valueAsString(U_KALDO::RetornaCampo(
                                                          "KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", Value(banco))));
}

void TF_Copia_Config_Boleto::PesquisaBancoClick() {
    PesquisaGlobal().Query->sql = {"/*PRG #3564*/ SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO",
                                    " WHERE NOME LIKE :WordSearch ORDER BY NOME"};
    // The second selected column, the code, is what comes back; the name is listed first because
    // the search runs on it.
    PesquisaGlobal().ResultField = 2;
    PesquisaGlobal().WordSearch = true;
    Value v = PesquisaGlobal().Open();
    if (v.isNull()) return;
    edtBancoDestino->setText(data::valueAsString(v));
    BancoExit();
}

// Checks the destination bank, then writes the new type and its layout together. An unknown bank
// leaves the form open for another try, while a failed copy closes it.
void TF_Copia_Config_Boleto::OKClick() {
    // Kept as typed for the message, because the number is 0 when the text cannot be parsed.
    std::string typed = rtl::trim(edtBancoDestino->text());
    long long banco = rtl::strToInt64Def(typed, 0);
    if (U_KALDO::detail::valor({"/*PRG #3564*/ SELECT 1 FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = :banco"},
                               {{"banco", Value(banco)}})
            .isNull()) {
        ui::messageBox("Banco Destino informado (" + typed + ") não encontrado !\rInforme um Banco válido!",
                       ".:: Advertência ::.", ui::MsgType::Warning, ui::Buttons_OK);
        if (edtBancoDestino->canFocus()) edtBancoDestino->setFocus();
        return;
    }
    data::Database& db = *data::Database::find("Data_Base");
    bool propria = !db.inTransaction();
    // A transaction is started only when none is open, so both inserts fall within a single one.
    if (propria) db.startTransaction();
    try {
        // Drawn up front because both inserts need the same key.
        Value novo(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TIPO_CODBAR"));
        // The copy is stored with CODIGO_BARRA_PADRAO 0 whatever the source has, so it does not
        // add a second default to the destination bank.
        U_KALDO::detail::executa({"/*PRG #3564*/ INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO,",
                                  "  CODIGO_BARRA_PADRAO) SELECT :novo, :banco, DESCRICAO, 0 FROM KALDO_FIN.TIPO_CODBAR",
                                  " WHERE ID_TIPO_CODBAR = :origem"},
                                 {{"novo", novo}, {"banco", Value(banco)}, {"origem", Value(idTipoCodBarOrigem_)}});
        // Each line gets its own key and keeps its order, position and size: a source type with 12
        // lines gives the new type 12 lines. If the source type no longer exists, the first insert
        // adds no row, and the EXISTS then keeps lines without a type from being written.
        U_KALDO::detail::executa(
            {"/*PRG #3564*/ INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO,",
             "  ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO) SELECT KALDO_FIN.SQ_CONFIG_BOLETO.NEXTVAL, :novo,",
             "  :banco, ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO FROM KALDO_FIN.CONFIG_BOLETO",
             " WHERE ID_TIPO_CODBAR = :origem AND EXISTS (SELECT 1 FROM KALDO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :novo)"},
            {{"novo", novo}, {"banco", Value(banco)}, {"origem", Value(idTipoCodBarOrigem_)}});
    } catch (const std::exception& e) {
        // Undoes the type along with its lines, so no type is left with half a layout. The test
        // covers an error that has already ended the transaction.
        if (db.inTransaction()) db.rollback();
        ui::messageBox(std::string("Problemas ao Copiar Tipo. Processo Cancelado!\r\r") + e.what(), ".:: Advertência ::.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        close();
        return;
    }
    if (db.inTransaction()) db.commit();
    close();
}
