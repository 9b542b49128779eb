/*
 * Gathers the bank side of a settlement and turns the selected lines into database records.
 * FormShow fills the fields from the settlement type held by recebimento_ and decides which may be
 * altered; the exit handlers then keep the species and the account key seq_conta in step. The
 * lines live in recebimento_.Q_Recebimento_Titulo, which the detail window edits too, so the total
 * is recomputed after a call to it. B_OKClick validates, writes the movement, stamps its key on
 * the work table and copies that table into RECEBIMENTO_TITULO, each step relying on the one
 * before.
 */
#include "receivables/U_Recebimento_Titulo_Banco.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Recebimento_Titulo.h"
#include "receivables/U_Recebimento_Titulo_Banco_Detalhe.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

void editavel(ui::Edit& e, bool sim) {
    e.setReadOnly(!sim);
    e.setColor(sim ? ui::clWindow : ui::clBtnFace);
}

} // namespace

// The base class has to build conta_, PainelConta and b_conta first: the body places its controls
// on that panel and keeps Edit3 as a second name for conta_. Handlers are wired last, once the
// controls they use exist.
TF_Recebimento_Titulo_Banco::TF_Recebimento_Titulo_Banco(ui::Component* owner, TF_Recebimento_Titulo& recebimento)
    : JanelaContaRecebimento(owner, recebimento, "Edit3") {
    setName("F_Recebimento_Titulo_Banco");
    setCaption("Recebimento Título");
    Edit3 = conta_;
    ui::Panel* topo = PainelConta;
    create<ui::Label>("Label5", topo, "Histórico");
    Edit5 = create<ui::Edit>("Edit5", topo);
    Edit5->setNumbersOnly(true);
    b_historico = create<ui::Button>("b_historico", topo, "...");
    L_Historico = create<ui::Label>("L_Historico", topo);
    create<ui::Label>("Label6", topo, "Espécie");
    Edit6 = create<ui::Edit>("Edit6", topo);
    b_especie = create<ui::Button>("b_especie", topo, "...");
    create<ui::Label>("Label7", topo, "Documento");
    Edit7 = create<ui::Edit>("Edit7", topo);
    Edit7->setText("-");
    create<ui::Label>("Label8", topo, "Data");
    DateEdit1 = create<ui::DateEdit>("DateEdit1", topo);
    create<ui::Label>("Label10", topo, "Total");
    Label9 = create<ui::Label>("Label9", topo);
    Label14 = create<ui::Label>("Label14", topo);
    auto* grupo = create<ui::GroupBox>("GroupBox1", this);
    grupo->setCaption("Títulos Selecionados");
    grupo->setAlign(ui::Align::Client);
    auto* botoes = create<ui::Panel>("Panel2", grupo);
    botoes->setAlign(ui::Align::Top);
    b_modifica = create<ui::Button>("b_modifica", botoes, "Modifica");
    b_exclui = create<ui::Button>("b_exclui", botoes, "Exclui");
    DBGrid1 = gradeLinhas("DBGrid1", grupo, "Bruto");
    Q_Work_Recebimento = create<data::Query>("Q_Work_Recebimento", "Data_Base");
    Q_Work_Recebimento->sql = {
        "SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA,",
        " VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2,",
        " CONTA_DESCONTO1, CONTA_DESCONTO2 FROM WORK_RECEBIMENTO"};
    F_Detalhe = new TF_Recebimento_Titulo_Banco_Detalhe(this, recebimento);

    Edit3->onExit = [this] { Edit3Exit(); };
    Edit5->onExit = [this] { Edit5Exit(); };
    Edit7->onExit = [this] { Edit7Exit(); };
    b_conta->onClick = [this] { b_contaClick(); };
    b_historico->onClick = [this] { b_historicoClick(); };
    b_especie->onClick = [this] { b_especieClick(); };
    U_KALDO::PesquisaComF3(*Edit3, *b_conta);
    U_KALDO::PesquisaComF3(*Edit5, *b_historico);
    U_KALDO::PesquisaComF3(*Edit6, *b_especie);
    b_modifica->onClick = [this] { b_modificaClick(); };
    b_exclui->onClick = [this] { b_excluiClick(); };
    DBGrid1->view()->onDblClick = [this] { b_modificaClick(); };
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    onShow = [this] { FormShow(); };
}

void TF_Recebimento_Titulo_Banco::FormShow() {
    // The number drawn here serves twice: as the document shown to the user and, through
    // seq_movimento_bancario, as the key B_OKClick gives the movement. A missing setting counts as
    // 0, and the document then keeps its text.
    if (data::valueAsInteger(U_KALDO::Nvl(U_KALDO::ConfigValue("gera_doc_sequencial_bancario"), Value(0))) == 1) {
        seq_movimento_bancario = double(U_KALDO::ProximoSequencial("kaldo_fin.sq_movimento_bancario"));
        Edit7->setText(rtl::formatFloat("0", seq_movimento_bancario));
    }
    if (operacao == "N")
        for (ui::Control* c : std::initializer_list<ui::Control*>{Edit3, Edit6, DateEdit1, b_especie, b_exclui})
            c->setEnabled(true);
    // The LEFT JOIN keeps the type's row even when it has no account, so its permissions and
    // history still arrive. If no type is found, account and history are blanked and locked.
    auto tipo = abre({"SELECT C.NUMERO_CONTA, T.PERMITE_ALTERAR_CONTA, T.CODIGO_HISTORICO_BANCARIO,",
                      "       T.PERMITE_ALTERAR_HISTORICO",
                      "  FROM KALDO_FIN.TIPO_BAIXA T",
                      "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE",
                      " WHERE T.CODIGO_TIPO_BAIXA = :tipo"},
                     {{"tipo", Value(rtl::strToIntDef(recebimento_.Edit3->text(), 0))}});
    const bool alteraConta = !tipo->isEmpty() && tipo->fieldByName("PERMITE_ALTERAR_CONTA").asInteger() != 0;
    const bool alteraHistorico = !tipo->isEmpty() && tipo->fieldByName("PERMITE_ALTERAR_HISTORICO").asInteger() != 0;
    Edit3->setText(tipo->isEmpty() ? std::string() : tipo->fieldByName("NUMERO_CONTA").asString());
    editavel(*Edit3, alteraConta);
    Edit5->setText(tipo->isEmpty() ? std::string() : tipo->fieldByName("CODIGO_HISTORICO_BANCARIO").asString());
    // OnExit belongs to the user leaving the field, so the description and species of a history
    // set by code are loaded through this call.
    Edit5Exit(false);
    editavel(*Edit5, alteraHistorico);
    b_historico->setEnabled(alteraHistorico);
    b_conta->setEnabled(alteraConta);
    if (!Edit3->text().empty()) {
        // A refused default account must not keep the window from opening, so the Abort ends here.
        // The assignment in Edit3Exit is then never reached and seq_conta keeps its former value.
        try {
            Edit3Exit(false);
        } catch (const rtl::Abort&) {
        }
    }
    totaliza();
}

// Edit7Exit searches by this key and the movement stores it, so it has to be refreshed after a
// change of Edit3 and before either of them runs.
void TF_Recebimento_Titulo_Banco::Edit3Exit(bool doUsuario) { seq_conta = validaConta(doUsuario); }

// The history drives the species: its species code is copied to Edit6 and its flag decides whether
// Edit6 and b_especie can be used. An empty code returns early and leaves the species untouched.
// An unknown code blanks description and species and locks the latter; text that is no number is
// searched as -1.
void TF_Recebimento_Titulo_Banco::Edit5Exit(bool doUsuario) {
    const std::string codigo = rtl::trim(Edit5->text());
    if (codigo.empty()) {
        if (doUsuario) ui::messageDlg("Histórico Inexistente !", ui::MsgType::Error, {ui::Button_OK});
        L_Historico->setCaption("-");
        if (Edit5->canFocus()) Edit5->setFocus();
        return;
    }
    auto h = abre({"SELECT descricao, codigo_especie_movimento, permite_alterar_especie FROM KALDO_FIN.HISTORICO_BANCARIO",
                   " WHERE codigo_historico_bancario = :codigo"},
                  {{"codigo", Value(rtl::strToIntDef(codigo, -1))}});
    const bool altera = !h->isEmpty() && h->fieldByName("PERMITE_ALTERAR_ESPECIE").asInteger() != 0;
    L_Historico->setCaption(h->isEmpty() ? std::string() : h->fieldByName("DESCRICAO").asString());
    Edit6->setText(h->isEmpty() ? std::string() : h->fieldByName("CODIGO_ESPECIE_MOVIMENTO").asString());
    editavel(*Edit6, altera);
    b_especie->setEnabled(altera);
}

// Refuses a document already used for the same account and species, but only while automatic
// numbering is on. The Abort also stops B_OKClick before it opens its transaction.
void TF_Recebimento_Titulo_Banco::Edit7Exit() {
    if (data::valueAsInteger(U_KALDO::Nvl(U_KALDO::ConfigValue("gera_doc_sequencial_bancario"), Value(0))) != 1) return;
    Value existe = valor({"SELECT 1 FROM KALDO_FIN.MOVIMENTO_BANCARIO WHERE sequencial_conta_corrente = :conta",
                          "   AND documento = :documento AND codigo_especie_movimento = :especie"},
                         {{"conta", Value(seq_conta)},
                          {"documento", Value(rtl::trim(Edit7->text()))},
                          {"especie", Value(rtl::trim(Edit6->text()))}});
    if (existe.isNull()) return;
    ui::messageDlg("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !", ui::MsgType::Error,
                   {ui::Button_OK});
    if (Edit7->canFocus()) Edit7->setFocus();
    throw rtl::Abort();
}

void TF_Recebimento_Titulo_Banco::b_contaClick() {
    if (pesquisaConta()) Edit3Exit();
}

void TF_Recebimento_Titulo_Banco::b_historicoClick() {
    if (!F_PesquisaGlobal || !b_historico->enabled()) return;
    F_PesquisaGlobal->Query->sql.setText(
        "SELECT Descricao \"Descrição\", Codigo_Historico_Bancario \"Código\" FROM KALDO_FIN.HISTORICO_BANCARIO "
        "WHERE UPPER(Descricao) LIKE :WordSearch ORDER BY Descricao");
    // ResultField counts columns from 1, so 2 returns the code rather than the description.
    // WordSearch goes with the :WordSearch parameter in the SQL, which the species query does not
    // have.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    Edit5->setText(data::valueAsString(v));
    Edit5Exit();
}

void TF_Recebimento_Titulo_Banco::b_especieClick() {
    if (!F_PesquisaGlobal || !b_especie->enabled()) return;
    F_PesquisaGlobal->Query->sql.setText("SELECT Codigo_Especie_Movimento \"Espécie\", tipo \"Tipo\" "
                                         "FROM KALDO_FIN.ESPECIE_MOVIMENTO WHERE tipo = 'C' ORDER BY 1");
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    Value v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    Edit6->setText(data::valueAsString(v));
}

// Sums the net value of the lines; 100.00 and 250.50 give 350.50, and a closed query gives zero.
// The scan moves the cursor of a shared dataset, so the current row is bookmarked and restored,
// with bound controls frozen meanwhile. An empty set has no row to go back to.
void TF_Recebimento_Titulo_Banco::totaliza() {
    data::Query& l = *recebimento_.Q_Recebimento_Titulo;
    double total = 0;
    if (l.active()) {
        const data::Bookmark b = l.bookmark();
        l.disableControls();
        for (l.first(); !l.eof(); l.next()) total += l.fieldByName("VALOR_LIQUIDO").asFloat();
        if (!l.isEmpty()) l.gotoBookmark(b);
        l.enableControls();
    }
    Label9->setCaption(rtl::formatFloat("#,###,###,##0.00", total));
}

void TF_Recebimento_Titulo_Banco::b_modificaClick() {
    data::Query& l = *recebimento_.Q_Recebimento_Titulo;
    if (!l.active() || l.isEmpty()) return;
    F_Detalhe->AlteraRegistro(l);
    totaliza();
}

void TF_Recebimento_Titulo_Banco::b_excluiClick() {
    data::Query& l = *recebimento_.Q_Recebimento_Titulo;
    if (!b_exclui->enabled() || !l.active() || l.isEmpty()) return;
    F_Detalhe->ExcluiRegistro(l);
    totaliza();
}

// Validation runs before the transaction: the account is looked up again so that seq_conta is
// current, the document is checked against it, and blank fields are refused.
void TF_Recebimento_Titulo_Banco::B_OKClick() {
    Edit3Exit(false);
    Edit7Exit();
    if (rtl::trim(Edit3->text()).empty() || rtl::trim(Edit6->text()).empty() || DateEdit1->isNull() ||
        rtl::trim(Edit5->text()).empty()) {
        ui::messageDlg("Falta Dados !", ui::MsgType::Error, {ui::Button_OK});
        return;
    }
    data::Query& linhas = *recebimento_.Q_Recebimento_Titulo;
    double total = 0;
    for (linhas.first(); !linhas.eof(); linhas.next()) total += linhas.fieldByName("VALOR_LIQUIDO").asFloat();
    // The summing loop ends past the last line. Going back gives CODIGO_EMPRESA below a row to
    // read, so the movement takes the company of the first line.
    linhas.first();
    const rtl::DateTime data = *DateEdit1->date();
    data::Database& db = recebimento_.Q_Movimento->database();
    if (!db.inTransaction()) db.startTransaction();
    data::Query& m = *recebimento_.Q_Movimento;
    try {
        // Zero means FormShow reserved no number, so one is drawn now. A reserved 4711, say,
        // becomes the key and matches the document proposed on the screen.
        const double chave = seq_movimento_bancario != 0
                                 ? seq_movimento_bancario
                                 : double(U_KALDO::ProximoSequencial("kaldo_fin.sq_movimento_bancario"));
        if (!m.active()) m.open();
        m.append();
        m.fieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").setFloat(chave);
        m.fieldByName("CODIGO_EMPRESA").setValue(linhas.fieldValue("CODIGO_EMPRESA"));
        m.fieldByName("SEQUENCIAL_CONTA_CORRENTE").setFloat(seq_conta);
        m.fieldByName("DATA").setValue(Value(data));
        m.fieldByName("CODIGO_HISTORICO").setValue(Value(rtl::strToIntDef(rtl::trim(Edit5->text()), 0)));
        m.fieldByName("CODIGO_ESPECIE_MOVIMENTO").setString(rtl::trim(Edit6->text()));
        m.fieldByName("DOCUMENTO").setString(Edit7->text());
        m.fieldByName("ORIGEM").setString("R");
        m.fieldByName("VALOR").setFloat(total);
        m.post();
        m.applyUpdates();
        // The settlement rows take their movement key and date from the work table, so both are
        // stamped there first; closing and reopening the query makes it read the new values.
        executa({"UPDATE work_recebimento SET sequencial_movimento_bancario = :movimento, data = :data"},
                {{"movimento", Value(chave)}, {"data", Value(data)}});
        Q_Work_Recebimento->close();
        Q_Work_Recebimento->open();
        // Turns null into 0.0, so amounts and accounts left blank reach the settlement row as
        // zero. DATA is passed as it is.
        auto n = [&](const char* f) {
            const Value v = Q_Work_Recebimento->fieldValue(f);
            return v.isNull() ? Value(0.0) : Value(data::valueAsFloat(v));
        };
        for (Q_Work_Recebimento->first(); !Q_Work_Recebimento->eof(); Q_Work_Recebimento->next())
            executa({"INSERT INTO KALDO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_MOVIMENTO_BANCARIO,",
                     " SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO,",
                     " ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1,",
                     " CONTA_DESCONTO2)",
                     " VALUES (KALDO_FIN.SQ_RECEBIMENTO_TITULO.NEXTVAL, :movimento, :titulo, :ca1, :tipo, :bruto,",
                     " :liquido, :a1, :a2, :d1, :d2, :data, :ca2, :cd1, :cd2)"},
                    {{"movimento", n("SEQUENCIAL_MOVIMENTO_BANCARIO")}, {"titulo", n("SEQUENCIAL_TITULO_RECEBER")},
                     {"ca1", n("CONTA_ACRESCIMO1")}, {"tipo", n("CODIGO_TIPO_BAIXA")}, {"bruto", n("VALOR_BRUTO")},
                     {"liquido", n("VALOR_LIQUIDO")}, {"a1", n("ACRESCIMO1")}, {"a2", n("ACRESCIMO2")},
                     {"d1", n("DESCONTO1")}, {"d2", n("DESCONTO2")}, {"data", Q_Work_Recebimento->fieldValue("DATA")},
                     {"ca2", n("CONTA_ACRESCIMO2")}, {"cd1", n("CONTA_DESCONTO1")}, {"cd2", n("CONTA_DESCONTO2")}});
        db.commit();
    } catch (...) {
        // A row appended but not yet posted is cancelled before the cached updates are dropped.
        // The rethrow keeps the refresh and the base class's OK handling from running after a
        // rollback.
        if (m.state() == data::DatasetState::Insert) m.cancel();
        m.cancelUpdates();
        if (db.inTransaction()) db.rollback();
        throw;
    }
    // The cached movement is released only after the database has committed; until then the catch
    // block needs the cache to undo it.
    m.commitUpdates();
    recebimento_.Reativa_Sql();
    TFilter::B_OKClick();
}

// An edit in progress is cancelled first and the unapplied cached changes are dropped after it, so
// the shared dataset keeps neither.
void TF_Recebimento_Titulo_Banco::B_CancelaClick() {
    TFilter::B_CancelaClick();
    data::Query& linhas = *recebimento_.Q_Recebimento_Titulo;
    if (linhas.active()) {
        if (linhas.state() == data::DatasetState::Edit || linhas.state() == data::DatasetState::Insert) linhas.cancel();
        linhas.cancelUpdates();
    }
}
