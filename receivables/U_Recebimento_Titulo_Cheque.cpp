/*
 * Settles a set of titles with cheques through two lists whose queries belong to the settlement
 * window and are shared with the detail windows. FormShow opens a transaction and fills the
 * receiving account; the button handlers then pass a list to a detail window and refresh the
 * totals and the rule on adding. OK needs both sums to agree, writes one record per title and one
 * link per title and cheque, commits, and only then clicks the settlement's execute button.
 * Cancela has to roll back before the cheques are removed, because that removal runs in a
 * transaction of its own.
 */
#include "receivables/U_Recebimento_Titulo_Cheque.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "receivables/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/U_Recebimento_Titulo_Cheque_Detalhe.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

// The sum of a field over a list, its controls disabled; the cursor ends on the first row.
double soma(data::Query& q, const char* campo) {
    // A null counts as zero, so 100.00, null and 50.50 give 150.50, and a query that is not active
    // gives 0. Callers must not rely on the row that was current before the call.
    double total = 0;
    if (!q.active()) return total;
    q.disableControls();
    for (q.first(); !q.eof(); q.next()) total += q.fieldByName(campo).isNull() ? 0 : q.fieldByName(campo).asFloat();
    q.first();
    q.enableControls();
    return total;
}

} // namespace

TF_Recebimento_Titulo_Cheque::TF_Recebimento_Titulo_Cheque(ui::Component* owner, TF_Recebimento_Titulo& recebimento)
    : JanelaContaRecebimento(owner, recebimento, "Edit1") {
    setName("F_Recebimento_Titulo_Cheque");
    setCaption("Detalhes Recebimento");
    // no border icons: it closes only through OK or Cancela
    systemMenu = minimizeIcon = maximizeIcon = false;
    Edit1 = conta_;

    auto* titulos = create<ui::GroupBox>("GroupBox1", this);
    titulos->setCaption("Títulos");
    titulos->setAlign(ui::Align::Top);
    auto* bt = create<ui::Panel>("Panel2", titulos);
    bt->setAlign(ui::Align::Top);
    b_modifica_titulo = create<ui::Button>("b_modifica_titulo", bt, "Modifica");
    b_exclui_titulo = create<ui::Button>("b_exclui_titulo", bt, "Exclui");
    DBGrid1 = gradeLinhas("DBGrid1", titulos, "Valor");
    L_TotalTitulos = create<ui::Label>("L_TotalTitulos", titulos);
    L_TotalTitulos->setAlign(ui::Align::Bottom);

    auto* cheques = create<ui::GroupBox>("GroupBox2", this);
    cheques->setCaption("Cheques");
    cheques->setAlign(ui::Align::Client);
    auto* bc = create<ui::Panel>("Panel3", cheques);
    bc->setAlign(ui::Align::Top);
    b_adiciona = create<ui::Button>("b_adiciona", bc, "Adiciona");
    b_modifica_cheque = create<ui::Button>("b_modifica_cheque", bc, "Modifica");
    b_exclui_cheque = create<ui::Button>("b_exclui_cheque", bc, "Exclui");
    DBGrid2 = create<ui::Grid>("DBGrid2", cheques);
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setReadOnly(true);
    DBGrid2->setDataSource(recebimento.DS_Cheque_Pre);
    for (auto [campo, titulo] : {std::pair{"CODIGO_BANCO", "Banco"}, {"CODIGO_AGENCIA", "Agência"},
                                 {"NUMERO_CONTA", "Conta"}, {"NUMERO_CHEQUE", "Cheque"}, {"CLIENTE", "Sacado"},
                                 {"VALOR", "Valor"}})
        DBGrid2->addColumn(campo, titulo);
    L_TotalCheques = create<ui::Label>("L_TotalCheques", cheques);
    L_TotalCheques->setAlign(ui::Align::Bottom);

    // Both detail windows are created once and reused; each opening receives the query to work on,
    // the same one the grid shows. The cheque detail also keeps a reference to this window and
    // reads operacao from it.
    F_Titulo = new TF_Recebimento_Titulo_Banco_Detalhe(this, recebimento);
    F_Detalhe = new TF_Recebimento_Titulo_Cheque_Detalhe(*this, recebimento);
    recebimento.F_Cheque = this;

    Edit1->onExit = [this] { Edit1Exit(); };
    b_conta->onClick = [this] { b_contaClick(); };
    U_KALDO::PesquisaComF3(*Edit1, *b_conta);
    b_modifica_titulo->onClick = [this] { b_modifica_tituloClick(); };
    b_exclui_titulo->onClick = [this] { b_exclui_tituloClick(); };
    DBGrid1->view()->onDblClick = [this] { b_modifica_tituloClick(); };
    b_adiciona->onClick = [this] { b_adicionaClick(); };
    b_modifica_cheque->onClick = [this] { b_modifica_chequeClick(); };
    b_exclui_cheque->onClick = [this] { b_exclui_chequeClick(); };
    DBGrid2->view()->onDblClick = [this] { b_modifica_chequeClick(); };
    // the lists' menus: Enter changes; Insert adds and Ctrl+Del deletes while their buttons are enabled
    auto seHabilitado = [](ui::Button* b) {
        return [b] {
            if (b->enabled()) b->click();
        };
    };
    PopupTitulos = create<ui::Menu>("PopupTitulos");
    ModificaTitulo1 = PopupTitulos->addItem("ModificaTitulo1", "Modifica", ui::textToShortCut("Enter"));
    ExcluiTitulo1 = PopupTitulos->addItem("ExcluiTitulo1", "Exclui", ui::textToShortCut("Ctrl+Del"));
    DBGrid1->setPopupMenu(PopupTitulos);
    ModificaTitulo1->onClick = [this] { b_modifica_tituloClick(); };
    ExcluiTitulo1->onClick = seHabilitado(b_exclui_titulo);
    PopupCheques = create<ui::Menu>("PopupCheques");
    AdicionaCheque1 = PopupCheques->addItem("AdicionaCheque1", "Adiciona", ui::textToShortCut("Ins"));
    ModificaCheque1 = PopupCheques->addItem("ModificaCheque1", "Modifica", ui::textToShortCut("Enter"));
    ExcluiCheque1 = PopupCheques->addItem("ExcluiCheque1", "Exclui", ui::textToShortCut("Ctrl+Del"));
    DBGrid2->setPopupMenu(PopupCheques);
    AdicionaCheque1->onClick = seHabilitado(b_adiciona);
    ModificaCheque1->onClick = [this] { b_modifica_chequeClick(); };
    ExcluiCheque1->onClick = seHabilitado(b_exclui_cheque);
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    onKeyDown = [](int& k, ui::ShiftState) {
        // Setting the key to 0 marks F4 as handled with or without Alt, in keeping with a window
        // that closes only through OK or Cancela.
        if (k == ui::key::F4) k = 0;
    };
    onShow = [this] { FormShow(); };
}

TF_Recebimento_Titulo_Cheque::~TF_Recebimento_Titulo_Cheque() {
    // Clears only its own registration; a pointer to another window is left alone.
    if (recebimento_.F_Cheque == this) recebimento_.F_Cheque = nullptr;
}

// Repeated calls do nothing while a transaction is open, so each handler can call it without
// knowing whether an earlier step has ended the last one.
void TF_Recebimento_Titulo_Cheque::transacao() {
    data::Database& db = recebimento_.Q_Cheque_Pre->database();
    if (db.inTransaction()) return;
    db.startTransaction();
}

void TF_Recebimento_Titulo_Cheque::FormShow() {
    for (ui::Button* b : {b_adiciona, b_exclui_cheque, b_exclui_titulo}) b->setEnabled(true);
    transacao();
    totalTitulos();
    // The left join keeps a settlement type that has no account, so its permission flag is still
    // read. Text in Edit3 that is not a number is looked up as type 0.
    auto tipo = abre({"SELECT C.NUMERO_CONTA, T.PERMITE_ALTERAR_CONTA FROM KALDO_FIN.TIPO_BAIXA T",
                      "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE",
                      " WHERE T.CODIGO_TIPO_BAIXA = :tipo"},
                     {{"tipo", Value(rtl::strToIntDef(recebimento_.Edit3->text(), 0))}});
    Edit1->setText(tipo->isEmpty() ? std::string() : tipo->fieldByName("NUMERO_CONTA").asString());
    // This check is not marked as coming from the user. An Abort it raises is swallowed so that
    // the window still opens; other exceptions pass through.
    try {
        Edit1Exit(false);
    } catch (const rtl::Abort&) {
    }
    // The account can be changed only when the type was found and its flag is not 0. Field and
    // search button are locked together, so neither path can replace the type's account.
    const bool altera = !tipo->isEmpty() && tipo->fieldByName("PERMITE_ALTERAR_CONTA").asInteger() != 0;
    Edit1->setReadOnly(!altera);
    Edit1->setColor(altera ? ui::clWindow : ui::clBtnFace);
    b_conta->setEnabled(altera);
    Valor_Total_Cheque();
}

// The total is queried from the database, so the cursor of the titles list stays where it is. SUM
// over no rows gives null, shown as 0.00.
void TF_Recebimento_Titulo_Cheque::totalTitulos() {
    Value total = valor({"SELECT SUM(VALOR_LIQUIDO) VALOR FROM WORK_RECEBIMENTO"});
    L_TotalTitulos->setCaption(rtl::formatFloat(",0.00", total.isNull() ? 0.0 : data::valueAsFloat(total)));
}

void TF_Recebimento_Titulo_Cheque::Valor_Total_Cheque() {
    L_TotalCheques->setCaption(rtl::formatFloat(",0.00", soma(*recebimento_.Q_Cheque_Pre, "VALOR")));
}

void TF_Recebimento_Titulo_Cheque::Edit1Exit(bool doUsuario) { validaConta(doUsuario); }

void TF_Recebimento_Titulo_Cheque::b_contaClick() {
    if (pesquisaConta(true)) Edit1Exit();
}

// One title may be paid by several cheques, or several titles by one cheque, but not several by
// several. With 2 titles and 1 cheque Adiciona goes off; deleting the cheque or one of the titles
// turns it on again.
void TF_Recebimento_Titulo_Cheque::regraCheque() {
    data::Query& titulos = *recebimento_.Q_Recebimento_Titulo;
    data::Query& cheques = *recebimento_.Q_Cheque_Pre;
    const bool bloqueia = titulos.active() && titulos.recordCount() > 1 && cheques.active() && cheques.recordCount() >= 1;
    b_adiciona->setEnabled(!bloqueia);
}

void TF_Recebimento_Titulo_Cheque::b_modifica_tituloClick() {
    data::Query& l = *recebimento_.Q_Recebimento_Titulo;
    if (!l.active() || l.isEmpty()) return;
    transacao();
    F_Titulo->AlteraRegistro(l);
    totalTitulos();
}

void TF_Recebimento_Titulo_Cheque::b_exclui_tituloClick() {
    data::Query& l = *recebimento_.Q_Recebimento_Titulo;
    if (!b_exclui_titulo->enabled() || !l.active() || l.isEmpty()) return;
    transacao();
    F_Titulo->ExcluiRegistro(l);
    totalTitulos();
    regraCheque();
}

void TF_Recebimento_Titulo_Cheque::b_adicionaClick() {
    if (!b_adiciona->enabled()) return;
    transacao();
    // Must be set before NovoRegistro, because the detail's FormShow reads both values: "N" makes
    // it fill in the customer, and mostra_valor, true while no cheque is listed, makes it offer
    // the net total of the titles as the amount.
    operacao = "N";
    F_Detalhe->mostra_valor = recebimento_.Q_Cheque_Pre->isEmpty();
    F_Detalhe->NovoRegistro(*recebimento_.Q_Cheque_Pre);
    regraCheque();
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::b_modifica_chequeClick() {
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    if (!c.active() || c.isEmpty()) return;
    transacao();
    // With "A" the detail keeps the stored customer and amount instead of filling in defaults.
    // B_Novo is enabled before the opening, so FormShow can still disable it.
    operacao = "A";
    F_Detalhe->B_Novo->setEnabled(true);
    F_Detalhe->AlteraRegistro(c);
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::b_exclui_chequeClick() {
    data::Query& c = *recebimento_.Q_Cheque_Pre;
    if (!b_exclui_cheque->enabled() || !c.active() || c.isEmpty()) return;
    transacao();
    F_Detalhe->ExcluiRegistro(c);
    regraCheque();
    Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::B_OKClick() {
    data::Query& titulos = *recebimento_.Q_Recebimento_Titulo;
    data::Query& cheques = *recebimento_.Q_Cheque_Pre;
    // equal as shown, at two decimals
    if (rtl::formatFloat(",##0.00", soma(titulos, "VALOR_LIQUIDO")) != rtl::formatFloat(",##0.00", soma(cheques, "VALOR"))) {
        ui::messageDlg("Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\nProcessamento Cancelado.",
                       ui::MsgType::Warning, {ui::Button_OK});
        // Leaves before the records are written, with both lists kept for correction.
        throw rtl::Abort();
    }
    transacao();
    data::Database& db = cheques.database();
    try {
        titulos.commitUpdates();
        // Empty accounts and amounts are stored as 0, not null. DATA does not go through this
        // helper and is passed as it stands.
        auto n = [&](const char* f) {
            const Value v = titulos.fieldValue(f);
            return v.isNull() ? Value(0.0) : Value(data::valueAsFloat(v));
        };
        for (titulos.first(); !titulos.eof(); titulos.next()) {
            // The key is drawn first because the links need it too. 1 title with 3 cheques gives 1
            // record and 3 links; 2 titles with 1 cheque give 2 records and 2 links.
            const Value id = valor({"SELECT kaldo_fin.sq_recebimento_titulo_cheque.NEXTVAL FROM DUAL"});
            executa({"INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE,",
                     " SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO,",
                     " ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2)",
                     " VALUES (:id, :titulo, :ca1, :tipo, :bruto, :liquido, :a1, :a2, :d1, :d2, :data, :ca2, :cd1, :cd2)"},
                    {{"id", id}, {"titulo", n("SEQUENCIAL_TITULO_RECEBER")}, {"ca1", n("CONTA_ACRESCIMO1")},
                     {"tipo", n("CODIGO_TIPO_BAIXA")}, {"bruto", n("VALOR_BRUTO")}, {"liquido", n("VALOR_LIQUIDO")},
                     {"a1", n("ACRESCIMO1")}, {"a2", n("ACRESCIMO2")}, {"d1", n("DESCONTO1")}, {"d2", n("DESCONTO2")},
                     {"data", titulos.fieldValue("DATA")}, {"ca2", n("CONTA_ACRESCIMO2")}, {"cd1", n("CONTA_DESCONTO1")},
                     {"cd2", n("CONTA_DESCONTO2")}});
            for (cheques.first(); !cheques.eof(); cheques.next())
                executa({"INSERT INTO KALDO_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE,",
                         " ID_RECEBIMENTO_TITULO_CHEQUE, SEQUENCIAL_CHEQUE_PRE)",
                         " VALUES (KALDO_FIN.SQ_LINK_RECEBIMENTO_CHEQUE.NEXTVAL, :id, :cheque)"},
                        {{"id", id}, {"cheque", cheques.fieldValue("SEQUENCIAL_CHEQUE_PRE")}});
        }
        db.commit();
    } catch (...) {
        // A failure on one title undoes the records of all, and the exception goes on so that the
        // execute button is not clicked.
        if (db.inTransaction()) db.rollback();
        throw;
    }
    // Comes after the commit, so the records and links are already stored when the settlement
    // runs.
    recebimento_.b_executa->click();
    TFilter::B_OKClick();
}

void TF_Recebimento_Titulo_Cheque::B_CancelaClick() {
    TFilter::B_CancelaClick();
    // Cancelar_Operacao starts a transaction without testing for an open one, so the running one
    // has to end here.
    data::Database& db = recebimento_.Q_Cheque_Pre->database();
    if (db.inTransaction()) db.rollback();
    Cancelar_Operacao();
}

// The cheques saved in this operation are deleted again, together; the lines are deleted from
// the list only, as its pending changes.
void TF_Recebimento_Titulo_Cheque::Cancelar_Operacao() {
    data::Query& titulos = *recebimento_.Q_Recebimento_Titulo;
    if (titulos.active()) {
        if (titulos.state() == data::DatasetState::Insert || titulos.state() == data::DatasetState::Edit) titulos.cancel();
        while (!titulos.isEmpty()) {
            titulos.first();
            titulos.deleteRecord();
        }
    }
    data::Query& cheques = *recebimento_.Q_Cheque_Pre;
    if (!cheques.active()) return;
    if (cheques.state() == data::DatasetState::Insert || cheques.state() == data::DatasetState::Edit) cheques.cancel();
    data::Database& db = cheques.database();
    db.startTransaction();
    try {
        while (!cheques.isEmpty()) {
            cheques.first();
            cheques.deleteRecord();
        }
        // Until here the deletes are only pending; now they go to the database together. If that
        // fails, the rollback takes back the table's changes and cancelUpdates the list's.
        cheques.applyUpdates();
        db.commit();
    } catch (...) {
        if (db.inTransaction()) db.rollback();
        cheques.cancelUpdates();
        throw;
    }
    // Done only after the commit; before it, the pending deletes are still needed so that
    // cancelUpdates can take them back.
    cheques.commitUpdates();
}
