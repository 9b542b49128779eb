/*
 * Edits one row of a title's instruction list, and shows one instruction's observation in a
 * second, simpler window. Both bind their controls to the data source handed in. In the first, the
 * code typed or picked in the search ends up in DBEdit1Exit, which checks it against the database,
 * fills the description and decides whether the complement can be typed. FormShow sets what is
 * enabled from two states: that of the row, and that of the title, asked through a callback.
 */
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;

TF_Titulo_Receber_Novo_Detalhe_Instrucao::TF_Titulo_Receber_Novo_Detalhe_Instrucao(
    ui::Component* owner, data::DataSource* ds, std::function<data::DatasetState()> estadoTitulo)
    : TF_DetailGrid2(owner), ds_(ds), estadoTitulo_(std::move(estadoTitulo)) {
    setName("F_Titulo_Receber_Novo_Detalhe_Instrucao");
    setCaption("Detalhes Instrução");
    ui::Panel* p = create<ui::Panel>("Panel1", this);
    p->setAlign(ui::Align::Client);
    create<ui::Label>("Label1", p, "Data");
    DBDateEdit1 = create<ui::DbDateEdit>("DBDateEdit1", p);
    create<ui::Label>("Label2", p, "Instrução");
    DBEdit1 = create<ui::DbEdit>("DBEdit1", p);
    b_instrucao = create<ui::Button>("b_instrucao", p, "...");
    b_instrucao->setKind(ui::ButtonKind::Speed);
    DBText3 = create<ui::DbLabel>("DBText3", p);
    create<ui::Label>("Label3", p, "Complemento");
    DBEdit2 = create<ui::DbEdit>("DBEdit2", p);
    create<ui::Label>("Label4", p, "Observação");
    DBMemo1 = create<ui::DbMemo>("DBMemo1", p);
    DBMemo1->setMaxLength(1024);
    // The edits are bound in one loop, so a new column needs only its control and a pair here.
    for (auto [c, campo] : std::initializer_list<std::pair<ui::DataAware*, const char*>>{
             {DBDateEdit1, "DATA"}, {DBEdit1, "CODIGO_INSTRUCAO_COBRANCA"}, {DBText3, "DESCRICAO"},
             {DBEdit2, "COMPLEMENTO"}, {DBMemo1, "OBSERVACAO"}}) {
        c->setDataSource(ds_);
        c->setDataField(campo);
    }
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    // The edit and the button are tied to the search here, and the button's own click handler is
    // assigned afterwards.
    U_KALDO::PesquisaComF3(*DBEdit1, *b_instrucao);
    b_instrucao->onClick = [this] { b_instrucaoClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
    created();
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::Novo() { MainTable->append(); }

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::B_NovoClick() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    TF_DetailGrid2::B_NovoClick();
}

// The first tab field is set before the base's FormShow runs. The controls are enabled afterwards,
// once for the row's state and again for the title's.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::FormShow() {
    FirstTabField = DBDateEdit1;
    TF_DetailGrid2::FormShow();
    const bool nova = MainTable && MainTable->state() == data::DatasetState::Insert;
    // Code, complement and date can be changed only while the row is being inserted; for a stored
    // row just the observation is left enabled by this list.
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBDateEdit1, DBEdit1, DBEdit2, DBText3, b_instrucao})
        c->setEnabled(nova);
    // With no callback the title counts as being browsed, and the date then stays as the row's
    // state left it.
    const data::DatasetState titulo = estadoTitulo_ ? estadoTitulo_() : data::DatasetState::Browse;
    if (titulo == data::DatasetState::Insert) {
        // A new instruction on a new title takes the database server's date, without the time, and
        // the date is then locked. An instruction added while the title is merely browsed keeps an
        // editable date.
        if (nova) MainTable->fieldByName("DATA").setValue(Value(U_KALDO::ServerDateTime().dateOnly()));
        DBDateEdit1->setEnabled(false);
    } else if (titulo == data::DatasetState::Edit) {
        DBDateEdit1->setEnabled(false);
    }
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
}

// Validates the code and prepares the complement. It runs when the code edit is left and again,
// called directly, after a search. The description is written last, so a refused code does not get
// one.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1Exit() {
    data::Query& q = *MainTable;
    // Leaving the edit in a row that is only being read must not touch its fields.
    if (q.state() != data::DatasetState::Insert && q.state() != data::DatasetState::Edit) return;
    // Both the text and the field are tested, and either being empty drops the complement, which
    // belongs to a code.
    if (rtl::trim(DBEdit1->text()).empty() || q.fieldByName("CODIGO_INSTRUCAO_COBRANCA").isNull()) {
        q.fieldByName("COMPLEMENTO").clear();
        return;
    }
    // The instruction must exist and be visible for receivable titles. The user's permission comes
    // back as a column instead of a condition, so that "not valid" and "not allowed" get different
    // messages.
    auto i = U_KALDO::detail::abre(
        {"/*PRG #4051*/ SELECT DESCRICAO, TIPO_COMPLEMENTO, COMPLEMENTO,",
         "       KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO",
         "  FROM KALDO_FIN.INSTRUCAO_COBRANCA",
         " WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO AND VISIVEL_TITULO_RECEBER = 1"},
        {{"CODIGO", q.fieldByName("CODIGO_INSTRUCAO_COBRANCA").value()}});
    if (i->isEmpty()) {
        ui::messageDlg("A instrução de cobrança informada não é válida.", ui::MsgType::Error, ui::Buttons_OK);
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        return;
    }
    const std::string descricao = i->fieldByName("DESCRICAO").asString();
    if (i->fieldByName("PERMISSAO").asInteger() == 0) {
        ui::messageDlg("Operação não permitida! Usuário: \"" + U_KALDO::UsuarioAtual() +
                           "\", não tem permissão na instrução de cobrança: \"" + descricao + "\".  Por favor, verifique",
                       ui::MsgType::Information, ui::Buttons_OK);
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        // Raising Abort, where the invalid code merely returns, also stops whatever action caused
        // the exit.
        throw rtl::Abort();
    }
    // The mask is cleared first because the previous code may have been of type "D"; its date mask
    // would otherwise remain for the new one.
    DBEdit2->setEditMask("");
    const std::string tipo = i->fieldByName("TIPO_COMPLEMENTO").asString();
    // COMPLEMENTO = 1 opens the edit for typing, under a date mask for type "D". Type "V" stores
    // "." and makes it read-only. With 0 or null, "." is stored and the edit is disabled and
    // greyed, so the field is not left empty in either case.
    if (!i->fieldByName("COMPLEMENTO").isNull() && i->fieldByName("COMPLEMENTO").asInteger() == 1) {
        DBEdit2->setEnabled(true);
        DBEdit2->setColor(ui::clWindow);
        DBEdit2->setReadOnly(false);
        if (tipo == "D") DBEdit2->setEditMask("99/99/0000");
        if (tipo == "V") {
            q.fieldByName("COMPLEMENTO").setString(".");
            DBEdit2->setReadOnly(true);
        }
    } else {
        q.fieldByName("COMPLEMENTO").setString(".");
        DBEdit2->setEnabled(false);
        DBEdit2->setColor(ui::clMenu);
    }
    q.fieldByName("DESCRICAO").setString(descricao);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick() {
    if (!F_PesquisaGlobal) return;
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    // The list applies the same visibility and permission conditions that DBEdit1Exit checks.
    F_PesquisaGlobal->Query->sql.setText(
        "/*PRG #4051*/ SELECT DESCRICAO \"Descrição\", CODIGO_INSTRUCAO_COBRANCA \"Código\" FROM KALDO_FIN.INSTRUCAO_COBRANCA "
        "WHERE VISIVEL_TITULO_RECEBER = 1 AND KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1 "
        "AND UPPER(DESCRICAO) LIKE :WordSearch ORDER BY DESCRICAO");
    // The second column, the code, is the value returned; the first is there for the clerk to read
    // and search.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    MainTable->fieldByName("CODIGO_INSTRUCAO_COBRANCA").setValue(v);
    // Setting the field from code does not leave the edit, so the check is called here to fill the
    // description and the complement at once.
    DBEdit1Exit();
}

// One memo over the whole window, bound to the observation of the list's current row. The OK
// button serves as the exit, and the cancel button is hidden.
TF_Titulo_Receber_Novo_Observacao_Instrucao::TF_Titulo_Receber_Novo_Observacao_Instrucao(ui::Component* owner,
                                                                                         data::DataSource* ds)
    : TFilter(owner) {
    setName("F_Titulo_Receber_Novo_Observacao_Instrucao");
    setCaption("Observação Instrução");
    B_OK->setCaption("&Sair");
    B_Cancela->setVisible(false);
    DBMemo1 = create<ui::DbMemo>("DBMemo1", this);
    DBMemo1->setAlign(ui::Align::Client);
    DBMemo1->setMaxLength(1024);
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField("OBSERVACAO");
    onShow = [this] { FormShow(); };
    created();
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::FormShow() {
    // Scroll bars appear only above 500: a text of 500 shows none, one of 501 does. It is decided
    // at showing time, when the memo holds the row's text.
    DBMemo1->scrollBars = rtl::length(DBMemo1->text()) > 500;
}
